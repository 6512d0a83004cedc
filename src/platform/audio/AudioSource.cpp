/*
 * Drives backend voices for a scene object: one lasting voice for the clip and an auto-releasing
 * one per one-shot. Ids mean something only on the backend that made them, so the code passes
 * through Refresh before using them, and it forgets them once the backend generation has moved on.
 * Setters store a value and push it to live voices, while Play pushes everything again before
 * starting. A forgotten clip voice is remade only when Play or SetTime needs it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  // Normally OnDestroy has freed the voices; a source torn down without it must not leak them.
  Refresh();
  AudioBackend& b = AudioBackend::Current();
  // After OnDestroy there is nothing left to free here. Without it, one-shots are cut off too.
  if (voice_) b.DestroyVoice(voice_);
  for (auto& s : oneShots_) b.DestroyVoice(s.voice);
}

void AudioSource::Describe(FieldVisitor& f) {
  f("clip", clip_);
  f("volume", volume_);
  f("pitch", pitch_);
  f("loop", loop_);
  f("playOnAwake", playOnAwake_);
  f("mute", mute_);
}

void AudioSource::OnEnable() {
  // The clip test spares a source used only for one-shots the warning Play would log.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Refresh();
  AudioBackend& b = AudioBackend::Current();
  if (voice_) b.DestroyVoice(voice_);
  // One-shots ring out: they free themselves when they end.
  voice_ = 0;
  oneShots_.clear();
}

// Const over mutable fields, so that getters can call it too. generation_ starts at 0 and the
// backend's counter at 1, so the first call takes the reset branch.
void AudioSource::Refresh() const {
  if (generation_ != AudioBackend::Generation()) {
    // Ids of another backend mean nothing here (and may collide with new ones).
    voice_ = 0;
    oneShots_.clear();
    generation_ = AudioBackend::Generation();
    return;
  }
  const AudioBackend& b = AudioBackend::Current();
  // A one-shot that has stopped stays listed until the backend's Update releases it and State
  // answers Invalid.
  std::erase_if(oneShots_, [&](const OneShot& s) { return b.State(s.voice) == VoiceState::Invalid; });
}

// Passes each voice with its volume factor: 1 for the clip's voice, its own scale for a one-shot.
// The callback must not add or remove one-shots, as the list is being walked.
template <class F>
void AudioSource::ForEachVoice(F&& f) {
  Refresh();
  if (voice_) f(voice_, 1.0f);
  for (auto& s : oneShots_) f(s.voice, s.scale);
}

// Returns 0 when the backend has no voice free, so callers must test the result. A voice that
// already exists comes back without its settings being reapplied.
VoiceId AudioSource::EnsureVoice() {
  Refresh();
  AudioBackend& b = AudioBackend::Current();
  if (voice_ && b.State(voice_) != VoiceState::Invalid) return voice_;
  voice_ = b.CreateVoice();
  if (voice_) ApplyAll();
  return voice_;
}

// Setting the clip stops the voice, so calling this while it plays ends playback; Play starts it
// again afterwards.
void AudioSource::ApplyAll() {
  AudioBackend& b = AudioBackend::Current();
  b.SetClip(voice_, clip_.shared());
  b.SetGain(voice_, volume_);
  b.SetPitch(voice_, pitch_);
  b.SetLoop(voice_, loop_);
  b.SetMuted(voice_, mute_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = AssetRef<AudioClip>(std::move(clip));
  Refresh();
  // One-shots hold their own clips and play on.
  if (voice_) AudioBackend::Current().SetClip(voice_, clip_.shared());
}

void AudioSource::ApplyGain() {
  AudioBackend& b = AudioBackend::Current();
  // With a volume of 0.5, the clip's voice gets 0.5 and a one-shot of scale 0.8 gets 0.4.
  ForEachVoice([&](VoiceId v, float scale) { b.SetGain(v, volume_ * scale); });
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.0f, 3.0f);
  AudioBackend& b = AudioBackend::Current();
  ForEachVoice([&](VoiceId v, float) { b.SetPitch(v, pitch_); });
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Refresh();
  // One-shots are left out on purpose: a looping voice would not stop by itself, so auto-release
  // would not free it.
  if (voice_) AudioBackend::Current().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  AudioBackend& b = AudioBackend::Current();
  ForEachVoice([&](VoiceId v, float) { b.SetMuted(v, mute_); });
}

bool AudioSource::CanPlay(const char* what) const {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"", name(), "\": ", what, " on a disabled source is skipped");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource on \"", name(), "\": no clip to play");
    return;
  }
  if (!CanPlay("Play")) return;
  // Authored values may lie outside the ranges the setters keep.
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  pitch_ = std::clamp(pitch_, 0.0f, 3.0f);
  if (!EnsureVoice()) return;
  // Fields may have been written directly (loading, a restored snapshot): play what they say.
  ApplyAll();
  AudioBackend::Current().Play(voice_);
}

void AudioSource::Stop() {
  AudioBackend& b = AudioBackend::Current();
  // Stopped one-shots are released by the backend's next Update.
  ForEachVoice([&](VoiceId v, float) { b.Stop(v); });
}

void AudioSource::Pause() {
  AudioBackend& b = AudioBackend::Current();
  ForEachVoice([&](VoiceId v, float) { b.Pause(v); });
}

void AudioSource::UnPause() {
  AudioBackend& b = AudioBackend::Current();
  // Resume acts only on paused voices, so finished ones are not restarted.
  ForEachVoice([&](VoiceId v, float) { b.Resume(v); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on \"", name(), "\": PlayOneShot without a clip is skipped");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  Refresh();
  AudioBackend& b = AudioBackend::Current();
  const VoiceId v = b.CreateVoice();
  if (!v) return;  // every voice busy: this sound is dropped
  // Negative scales become silence, but there is no upper limit: volume 0.5 at scale 3 asks for a
  // gain of 1.5.
  const float scale = std::max(0.0f, volumeScale);
  // If the voice never gets going it counts as stopped, so the next Update frees it all the same.
  b.SetAutoRelease(v);
  b.SetClip(v, clip);
  b.SetGain(v, std::clamp(volume_, 0.0f, 1.0f) * scale);
  b.SetPitch(v, std::clamp(pitch_, 0.0f, 3.0f));
  b.SetLoop(v, false);
  b.SetMuted(v, mute_);
  b.Play(v);
  oneShots_.push_back({v, scale});
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  auto clip = AssetDatabase::Load<AudioClip>(clipName);
  if (!clip) {
    Log::Warning("AudioSource on \"", name(), "\": no sound \"", clipName, "\"; skipped");
    return;
  }
  PlayOneShot(clip, volumeScale);
}

bool AudioSource::isPlaying() const {
  Refresh();
  const AudioBackend& b = AudioBackend::Current();
  if (voice_ && b.State(voice_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return b.State(s.voice) == VoiceState::Playing; });
}

float AudioSource::time() const {
  Refresh();
  return voice_ ? AudioBackend::Current().Time(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  // Makes the voice if needed, so a position can be set before the first Play; Play itself still
  // starts from the beginning.
  if (const VoiceId v = EnsureVoice()) AudioBackend::Current().SetTime(v, seconds);
}

std::vector<VoiceId> AudioSource::oneShotVoices() const {
  Refresh();
  std::vector<VoiceId> out;
  for (auto& s : oneShots_) out.push_back(s.voice);
  return out;
}

}  // namespace kf
