/*
 * Adds a linear volume fade to AudioSource: FadeTo stores start, target and length, and Update
 * moves along them. Fading from 1 to 0 over 4 seconds gives 0.75 after one second.
 */
#include "platform/audio/MusicSource.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(MusicSource);

MusicSource::MusicSource() { SetLoop(true); }

void MusicSource::FadeTo(float volume, float seconds) {
  to_ = std::clamp(volume, 0.0f, 1.0f);
  // Also true for NaN, and keeps a zero duration out of Update's division.
  if (!(seconds > 0)) {
    fading_ = false;
    SetVolume(to_);
    return;
  }
  from_ = this->volume();
  duration_ = seconds;
  elapsed_ = 0;
  fading_ = true;
}

void MusicSource::Update() {
  if (!fading_) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (elapsed_ >= duration_) {
    fading_ = false;
    SetVolume(to_);  // the target exactly, whatever the frame times were
    return;
  }
  SetVolume(from_ + (to_ - from_) * (elapsed_ / duration_));
}

}  // namespace kf
