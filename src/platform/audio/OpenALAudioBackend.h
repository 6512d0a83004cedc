#pragma once
// Sound through OpenAL Soft. Voices are non-positional sources (the game's
// sound is not placed in space); each clip is uploaded once as a buffer.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace kf {

class OpenALAudioBackend final : public AudioBackend {
 public:
  // Opens the named device (empty: the default). Null, with `error` set, when
  // no device opens; the caller falls back to the null backend.
  static std::unique_ptr<OpenALAudioBackend> Open(const std::string& device, std::string& error);
  ~OpenALAudioBackend() override;

  const char* Name() const override { return "openal"; }
  const std::string& deviceName() const { return deviceName_; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId v) override;
  void SetAutoRelease(VoiceId v) override;
  void SetClip(VoiceId v, std::shared_ptr<const AudioClip> clip) override;
  void SetGain(VoiceId v, float gain) override;
  void SetPitch(VoiceId v, float pitch) override;
  void SetLoop(VoiceId v, bool loop) override;
  void SetMuted(VoiceId v, bool muted) override;
  void Play(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  void Stop(VoiceId v) override;
  VoiceState State(VoiceId v) const override;
  float Time(VoiceId v) const override;
  void SetTime(VoiceId v, float seconds) override;
  void SetListenerGain(float gain) override;
  void SetDevicePaused(bool paused) override;
  void Update(float realDeltaTime) override;
  void ForgetClip(std::uint64_t clipSerial) override;

 private:
  struct Voice {
    unsigned source = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    bool muted = false;
    bool autoRelease = false;
  };
  OpenALAudioBackend() = default;
  Voice* Get(VoiceId v);
  const Voice* Get(VoiceId v) const;
  unsigned BufferFor(const AudioClip& clip);
  void ApplyGain(const Voice& v);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string deviceName_;
  std::map<VoiceId, Voice> voices_;
  std::map<std::uint64_t, unsigned> buffers_;
  VoiceId next_ = 1;
  bool warnedFull_ = false;
};

}  // namespace kf
