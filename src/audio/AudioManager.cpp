/*
 * Plays the level's one-shot effects, fades the music and mutes typed sources by the player's
 * switches. Awake claims the singleton, fetches its services, listens for sources that spawn and
 * despawn, then sweeps the scene for those already awake. The sources sit in _typedAudioSources,
 * one list per SoundType, which Mute walks when a switch is applied. One-shots go through PlayOn
 * to the fixed gameplay or interface source, while music volume goes through SetMusicASVolume,
 * directly or from the MusicFade routine.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "audio/SwitchPrefs.h"
#include "core/EventManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"
#include "platform/services/RandomSource.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(AudioManager);

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Describe(FieldVisitor& f) {
  f("playerAttackSounds", playerAttackSounds);
  f("attackSoundsVolume", attackSoundsVolume);
  f("playerJumpSound", playerJumpSound);
  f("playerJumpVolume", playerJumpVolume);
  f("enemyPreAttackSound", enemyPreAttackSound);
  f("enemyPreAttackVolume", enemyPreAttackVolume);
  f("enemyAttackSound", enemyAttackSound);
  f("enemyAttackVolume", enemyAttackVolume);
  f("wallBreakSound", wallBreakSound);
  f("wallBreakVolume", wallBreakVolume);
  f("glassBreakSound", glassBreakSound);
  f("glassBreakVolume", glassBreakVolume);
  f("clickButtonSound", clickButtonSound);
  f("clickButtonVolume", clickButtonVolume);
  f("loseSound", loseSound);
  f("loseSoundVolume", loseSoundVolume);
  f("winSound", winSound);
  f("winSoundVolume", winSoundVolume);
  f("_musicAudioSource", _musicAudioSource);
  f("_gameplayAudioSource", _gameplayAudioSource);
  f("_uiAudioSource", _uiAudioSource);
  f("MusicInLobbyVolume", MusicInLobbyVolume);
  f("MusicInGameVolume", MusicInGameVolume);
  f("SlowPitch", SlowPitch);
}

void AudioManager::Awake() {
  // A second manager stops here, before it subscribes to anything, so attached_ stays false and
  // OnDestroy has no handlers to remove.
  if (!SingletonKeepFirst(Instance, this)) return;
  for (SoundType t : {SoundType::UISound, SoundType::Music, SoundType::GameplaySound}) _typedAudioSources[t];
  random_ = Services().Ref<RandomSource>();
  events_ = Services().Ref<EventManager>();
  if (EventManager* e = events_.get()) {
    e->OnAudioSourceSpawned.Add(this, &AudioManager::OnSpawned);
    e->OnAudioSourceDespawned.Add(this, &AudioManager::OnDespawned);
    attached_ = true;
  }
  // Sources that woke before the manager (earlier in the scene) announced
  // themselves to nobody: take them in now, so the switches reach them too.
  for (TypedAudioSource* s : FindObjectsOfType<TypedAudioSource>(true))
    if (s->awoken()) Adopt(*s);
  // The stored switches are applied after the sweep, since Mute reaches just the sources already
  // in the lists.
  Mute({SoundType::UISound, SoundType::GameplaySound}, !SoundsActive());
  Mute({SoundType::Music}, !MusicActive());
}

void AudioManager::OnDestroy() {
  if (attached_)
    if (EventManager* e = events_.get()) {
      e->OnAudioSourceSpawned.Remove(this, &AudioManager::OnSpawned);
      e->OnAudioSourceDespawned.Remove(this, &AudioManager::OnDespawned);
    }
  attached_ = false;
  SingletonClear(Instance, this);
}

void AudioManager::Adopt(TypedAudioSource& source) {
  auto& list = _typedAudioSources[source.Type()];
  // A source met both by the sweep and by its spawn event still gets one entry.
  for (auto& r : list)
    if (r.get() == &source) return;
  list.emplace_back(&source);
}

void AudioManager::OnSpawned(Component& c) {
  auto* source = dynamic_cast<TypedAudioSource*>(&c);
  if (!source) return;
  Adopt(*source);
  // Re-applies both stored switches to the whole lists, so the newcomer starts muted or audible
  // like the rest of its kind. Going through the setters also writes the values just read back to
  // storage.
  SetActiveSounds(SoundsActive());
  SetActiveMusic(MusicActive());
}

void AudioManager::OnDespawned(Component& c) {
  // Searches the lists of all types, not just the one for Type(), because SetType may have changed
  // the type since the source was adopted. Entries whose object is already gone are dropped in the
  // same pass.
  for (auto& [type, list] : _typedAudioSources)
    std::erase_if(list, [&](const Ref<TypedAudioSource>& r) { return !r || r.get() == &c; });
}

// ---- one-shots ----

void AudioManager::PlayOn(const Ref<TypedAudioSource>& source, const AssetRef<AudioClip>& clip, float volume) {
  if (!source || !clip) return;
  if (kf::AudioSource* a = source->AudioSource()) a->PlayOneShot(clip.shared(), volume);
}

void AudioManager::PlayPlayerAttackSound() {
  if (playerAttackSounds.empty()) return;
  const int n = static_cast<int>(playerAttackSounds.size());
  // Without a random service the first sound is played.
  const int i = random_ ? random_->Range(n) : 0;
  PlayOn(_gameplayAudioSource, playerAttackSounds[static_cast<std::size_t>(i)], attackSoundsVolume);
}
void AudioManager::PlayPlayerJumpSound() { PlayOn(_gameplayAudioSource, playerJumpSound, playerJumpVolume); }
void AudioManager::PlayEnemyPreAttackSound() { PlayOn(_gameplayAudioSource, enemyPreAttackSound, enemyPreAttackVolume); }
void AudioManager::PlayEnemyAttackSound() { PlayOn(_gameplayAudioSource, enemyAttackSound, enemyAttackVolume); }
void AudioManager::PlayWallBreakSound() { PlayOn(_gameplayAudioSource, wallBreakSound, wallBreakVolume); }
void AudioManager::PlayGlassBreakSound() { PlayOn(_gameplayAudioSource, glassBreakSound, glassBreakVolume); }
void AudioManager::PlayClickButtonSound() { PlayOn(_uiAudioSource, clickButtonSound, clickButtonVolume); }
void AudioManager::PlayLoseSound() { PlayOn(_uiAudioSource, loseSound, loseSoundVolume); }
void AudioManager::PlayWinSound() { PlayOn(_uiAudioSource, winSound, winSoundVolume); }

// ---- music and pitch ----

void AudioManager::SetMusicASVolume(float vol) {
  if (_musicAudioSource)
    if (kf::AudioSource* a = _musicAudioSource->AudioSource()) a->SetVolume(vol);
}

void AudioManager::SetMusicVolumeSmooth(float vol, float time) {
  // The old fade must stop first: two running routines would write the same volume in turn.
  StopRoutine(musicVolumeCoroutine);
  musicVolumeCoroutine = StartRoutine(MusicFade(vol, time));
}

Routine AudioManager::MusicFade(float vol, float time) {
  kf::AudioSource* music = _musicAudioSource ? _musicAudioSource->AudioSource() : nullptr;
  // A missing music source counts as volume 0; the writes below then do nothing.
  const float start = music ? music->volume() : 0.0f;
  float r = time;
  while (r > 0) {
    // Linear blend on the share of time used. From 0.3 to 0.6 over 2 seconds, with r at 0.5, the
    // share is 1 - 0.25 = 0.75 and the volume 0.3 + 0.3 * 0.75 = 0.525.
    SetMusicASVolume(start + (vol - start) * (1.0f - r / time));
    r -= Time::deltaTime();
    co_await NextFrame{};
  }
  // The loop ends before writing the full share, so the exact target is set here; a time of 0 or
  // less skips the loop and goes straight to it.
  SetMusicASVolume(vol);
  musicVolumeCoroutine = RoutineHandle();
}

void AudioManager::SetSlowDownAudioSourcePitch(float pitch) {
  if (_gameplayAudioSource)
    if (kf::AudioSource* a = _gameplayAudioSource->AudioSource()) a->SetPitch(pitch);
}

// ---- the switches ----

bool AudioManager::SoundsActive() const { return ReadSwitch(SoundsActiveKey); }
bool AudioManager::MusicActive() const { return ReadSwitch(MusicActiveKey); }

void AudioManager::Mute(std::initializer_list<SoundType> types, bool mute) {
  for (SoundType t : types)
    for (auto& s : _typedAudioSources[t])
      if (s)
        if (kf::AudioSource* a = s->AudioSource()) a->SetMute(mute);
}

void AudioManager::SetActiveSounds(bool active) {
  // Muting acts on the sources present now, writing makes the choice last; both are needed, as
  // later spawns read the stored value.
  Mute({SoundType::UISound, SoundType::GameplaySound}, !active);
  WriteSwitch(SoundsActiveKey, active);
}

void AudioManager::SetActiveMusic(bool active) {
  Mute({SoundType::Music}, !active);
  WriteSwitch(MusicActiveKey, active);
}

}  // namespace kf
