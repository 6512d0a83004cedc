#pragma once
// Plays nothing, keeps play positions on the real frame time and records what
// it was asked, so the game runs headless or without a device and tests can
// see the volume, pitch, loop and play/stop calls that reached the backend.
#include <deque>
#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace kf {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool muted = false;
    bool autoRelease = false;
    VoiceState state = VoiceState::Stopped;
    float time = 0;
    int plays = 0;
  };
  // One request, in order. `clip` is the voice's clip name at the time.
  struct Call {
    std::string op;  // "play", "pause", "resume", "stop", "gain", "pitch", "loop", "mute", "clip"
    VoiceId voice;
    std::string clip;
    float value;
  };

  const char* Name() const override { return "null"; }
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
  void SetDevicePaused(bool paused) override { devicePaused_ = paused; }
  bool devicePaused() const { return devicePaused_; }
  void Update(float realDeltaTime) override;

  // The live voice, or null once destroyed.
  const Voice* Find(VoiceId v) const;
  std::size_t voiceCount() const { return voices_.size(); }
  float listenerGain() const { return listenerGain_; }
  // The most recent calls (the oldest are dropped past kMaxCalls).
  const std::deque<Call>& calls() const { return calls_; }
  // How many "play" calls named this clip.
  int PlayCount(const std::string& clipName) const;
  void ClearCalls() { calls_.clear(); }
  static constexpr std::size_t kMaxCalls = 4096;

 private:
  Voice* Get(VoiceId v);
  void Record(const char* op, VoiceId v, float value);

  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  float listenerGain_ = 1;
  bool devicePaused_ = false;
  std::deque<Call> calls_;
};

}  // namespace kf
