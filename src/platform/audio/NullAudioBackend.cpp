/*
 * Imitates a sound device with bookkeeping alone. Voices sit in a map under ids that count up, and
 * Update moves the playing ones along, wraps loops and ends what has run out. Clip, setting and
 * playback requests that find their voice go into a bounded log, which PlayCount searches.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace kf {

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId v) {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

// The clip's name is copied at the time of the call, so an entry stays true after the voice
// changes clip or is gone. SetClip records after assigning, so its entry names the new clip.
void NullAudioBackend::Record(const char* op, VoiceId v, float value) {
  const Voice* voice = Find(v);
  calls_.push_back({op, v, voice && voice->clip ? voice->clip->assetName() : std::string(), value});
  if (calls_.size() > kMaxCalls) calls_.pop_front();
}

VoiceId NullAudioBackend::CreateVoice() {
  const VoiceId id = next_++;
  voices_[id];
  return id;
}

void NullAudioBackend::DestroyVoice(VoiceId v) { voices_.erase(v); }

void NullAudioBackend::SetAutoRelease(VoiceId v) {
  if (Voice* x = Get(v)) x->autoRelease = true;
}

void NullAudioBackend::SetClip(VoiceId v, std::shared_ptr<const AudioClip> clip) {
  Voice* x = Get(v);
  if (!x) return;
  x->state = VoiceState::Stopped;
  x->time = 0;
  x->clip = std::move(clip);
  Record("clip", v, 0);
}

void NullAudioBackend::SetGain(VoiceId v, float gain) {
  if (Voice* x = Get(v)) {
    x->gain = gain;
    Record("gain", v, gain);
  }
}

void NullAudioBackend::SetPitch(VoiceId v, float pitch) {
  if (Voice* x = Get(v)) {
    x->pitch = pitch;
    Record("pitch", v, pitch);
  }
}

void NullAudioBackend::SetLoop(VoiceId v, bool loop) {
  if (Voice* x = Get(v)) {
    x->loop = loop;
    Record("loop", v, loop ? 1.0f : 0.0f);
  }
}

void NullAudioBackend::SetMuted(VoiceId v, bool muted) {
  if (Voice* x = Get(v)) {
    x->muted = muted;
    Record("mute", v, muted ? 1.0f : 0.0f);
  }
}

void NullAudioBackend::Play(VoiceId v) {
  Voice* x = Get(v);
  // A play without a clip is not recorded either, so PlayCount sees only real starts.
  if (!x || !x->clip) return;
  x->state = VoiceState::Playing;
  x->time = 0;
  x->plays++;
  Record("play", v, 0);
}

void NullAudioBackend::Pause(VoiceId v) {
  Voice* x = Get(v);
  if (!x || x->state != VoiceState::Playing) return;
  x->state = VoiceState::Paused;
  Record("pause", v, x->time);
}

void NullAudioBackend::Resume(VoiceId v) {
  Voice* x = Get(v);
  if (!x || x->state != VoiceState::Paused) return;
  x->state = VoiceState::Playing;
  Record("resume", v, x->time);
}

void NullAudioBackend::Stop(VoiceId v) {
  Voice* x = Get(v);
  if (!x) return;
  x->state = VoiceState::Stopped;
  x->time = 0;
  Record("stop", v, 0);
}

VoiceState NullAudioBackend::State(VoiceId v) const {
  const Voice* x = Find(v);
  return x ? x->state : VoiceState::Invalid;
}

float NullAudioBackend::Time(VoiceId v) const {
  const Voice* x = Find(v);
  return x ? x->time : 0.0f;
}

void NullAudioBackend::SetTime(VoiceId v, float seconds) {
  Voice* x = Get(v);
  if (!x || !x->clip) return;
  // A playing voice moved to the very end finishes, or wraps if it loops, on the next unpaused
  // Update.
  x->time = std::clamp(seconds, 0.0f, x->clip->length());
}

void NullAudioBackend::SetListenerGain(float gain) { listenerGain_ = gain; }

void NullAudioBackend::Update(float dt) {
  // Time stands still, but the walk still runs, so stopped auto-release voices are removed while
  // paused.
  if (devicePaused_) dt = 0;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& x = it->second;
    if (x.state == VoiceState::Playing && x.clip) {
      const float len = x.clip->length();
      // Pitch plays the clip faster or slower, as a real device would.
      x.time += dt * std::max(0.0f, x.pitch);
      if (x.time >= len) {
        // An empty clip has length 0 and would make fmod yield NaN, so it stops even when looping.
        if (x.loop && len > 0) {
          // One long frame may pass the end more than once: 4.5 seconds into a 2-second clip wraps
          // to 0.5.
          x.time = std::fmod(x.time, len);
        } else {
          x.state = VoiceState::Stopped;
          x.time = 0;
        }
      }
    }
    // Tested after the move, so a one-shot goes in the same pass in which it ends. erase returns
    // the next valid iterator.
    if (x.autoRelease && x.state == VoiceState::Stopped) it = voices_.erase(it);
    else ++it;
  }
}

// Counts only what the log still holds, not calls dropped past kMaxCalls or cleared.
int NullAudioBackend::PlayCount(const std::string& clipName) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == "play" && c.clip == clipName; }));
}

}  // namespace kf
