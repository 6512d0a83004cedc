#pragma once
// Plays clips on a scene object: one clip through Play/Stop/Pause, plus any
// number of overlapping one-shots. Volume, pitch and mute apply to both, also
// to one-shots already sounding (slow motion lowers the pitch of what plays).
// The backend voice is made on first use, never in the constructor, so
// template prototypes stay silent; disabling the source stops it.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace kf {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  AudioClip* clip() const { return clip_.get(); }
  // Changing the clip stops what the source plays.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to [0, 3]
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  // Silences without touching the volume or the playback.
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

  // Plays the clip from the start. Without a clip, or on a disabled source,
  // it logs why and plays nothing.
  void Play();
  void Stop();  // the clip and the one-shots
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever sounds, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // The same with a sound asset by name; a missing one is logged by name and skipped.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);

  // The clip or a one-shot is sounding (a paused source is not playing).
  bool isPlaying() const;
  // Play position of the clip in seconds.
  float time() const;
  void SetTime(float seconds);

  // The backend voice of the clip (0 before first use) and the live one-shot voices.
  VoiceId voice() const { return generation_ == AudioBackend::Generation() ? voice_ : 0; }
  std::vector<VoiceId> oneShotVoices() const;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  bool CanPlay(const char* what) const;
  // The clip's voice on the current backend, made (and set up) when missing.
  VoiceId EnsureVoice();
  // Puts every setting on the clip's voice.
  void ApplyAll();
  // Forgets voices of a backend that is gone; drops finished one-shots.
  void Refresh() const;
  void ApplyGain();
  template <class F>
  void ForEachVoice(F&& f);

  AssetRef<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;

  mutable VoiceId voice_ = 0;
  mutable std::uint64_t generation_ = 0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace kf
