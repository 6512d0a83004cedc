#pragma once
// What plays sound: voices (one playing clip each) with gain, pitch, loop and
// mute, and the listener's master gain. Two implementations: OpenAL Soft, and
// a null backend that plays nothing but keeps time and records what it was
// asked, used headless and whenever no device opens.
//
// Voice ids are never reused within a backend, so a stale id is harmless:
// every call on an unknown id does nothing and State() answers Invalid.
#include <cstdint>
#include <memory>

namespace kf {

class AudioClip;

using VoiceId = std::uint32_t;  // 0: no voice

enum class VoiceState { Invalid, Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;

  // 0 when no voice is free (the sound is skipped).
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId v) = 0;
  // A voice with auto-release destroys itself once it stops (one-shot plays).
  virtual void SetAutoRelease(VoiceId v) = 0;

  // Setting a clip stops the voice. The voice holds the clip while it is set.
  virtual void SetClip(VoiceId v, std::shared_ptr<const AudioClip> clip) = 0;
  virtual void SetGain(VoiceId v, float gain) = 0;
  virtual void SetPitch(VoiceId v, float pitch) = 0;
  virtual void SetLoop(VoiceId v, bool loop) = 0;
  // A muted voice keeps playing silently; its gain is kept for unmuting.
  virtual void SetMuted(VoiceId v, bool muted) = 0;

  virtual void Play(VoiceId v) = 0;  // from the start
  virtual void Pause(VoiceId v) = 0;
  virtual void Resume(VoiceId v) = 0;  // only a paused voice
  virtual void Stop(VoiceId v) = 0;
  virtual VoiceState State(VoiceId v) const = 0;
  // Play position in seconds of the clip.
  virtual float Time(VoiceId v) const = 0;
  virtual void SetTime(VoiceId v, float seconds) = 0;

  virtual void SetListenerGain(float gain) = 0;
  // Holds all sound where it stands (the app went to the background) without
  // changing any voice's state; playing voices go on when it is lifted.
  virtual void SetDevicePaused(bool paused) = 0;

  // Once per frame with the real (unscaled) frame time: finished voices stop
  // and auto-release voices go.
  virtual void Update(float realDeltaTime) = 0;
  // A clip is going away: free what was uploaded for it.
  virtual void ForgetClip(std::uint64_t clipSerial) {}

  // The backend sources play on: the audio module's, or a silent fallback
  // when no module runs (tests that build scenes without modules).
  static AudioBackend& Current();
  // The module's backend, or null.
  static AudioBackend* Installed();
  static void Install(AudioBackend* backend);
  // Changes whenever a backend is installed, so voices made on an earlier one are remade.
  static std::uint64_t Generation();
};

}  // namespace kf
