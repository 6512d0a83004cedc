#pragma once
// A looping source for music whose volume can glide to a target in real time,
// so fades run the same in slow motion and while the game is paused.
#include "platform/audio/AudioSource.h"

namespace kf {

class MusicSource : public AudioSource {
 public:
  MusicSource();
  void Update() override;

  // Glides from the current volume to `volume` over `seconds` of real time,
  // replacing a running fade. Zero or fewer seconds set it at once.
  void FadeTo(float volume, float seconds);
  bool fading() const { return fading_; }
  float fadeTarget() const { return to_; }

 private:
  float from_ = 0;
  float to_ = 0;
  float duration_ = 0;
  float elapsed_ = 0;
  bool fading_ = false;
};

}  // namespace kf
