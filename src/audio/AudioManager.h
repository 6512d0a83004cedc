#pragma once
// The sound of a level scene: the fixed one-shot effects, the music's fades
// between the menu and play (in game time), the lowered pitch of the gameplay
// sounds in slow motion, and the player's sound and music switches, applied to
// every typed audio source of the scene, also those created later.
//
// What must stay true: the first manager of a scene keeps Instance and a later
// one destroys its own object; a new fade replaces the running one and starts
// from the volume that one had reached; muting leaves volumes and playback alone.
#include <initializer_list>
#include <map>
#include <vector>

#include "audio/IAudioCues.h"
#include "audio/IAudioSwitches.h"
#include "audio/TypedAudioSource.h"
#include "platform/assets/Asset.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Routine.h"

namespace kf {

class EventManager;
class RandomSource;

class AudioManager final : public Component, public IAudioCues, public IAudioSwitches {
 public:
  static AudioManager* Instance;
  static constexpr const char* SoundsActiveKey = "sounds_active";
  static constexpr const char* MusicActiveKey = "music_active";

  std::vector<AssetRef<AudioClip>> playerAttackSounds;
  float attackSoundsVolume = 1;
  AssetRef<AudioClip> playerJumpSound;
  float playerJumpVolume = 1;
  AssetRef<AudioClip> enemyPreAttackSound;
  float enemyPreAttackVolume = 1;
  AssetRef<AudioClip> enemyAttackSound;
  float enemyAttackVolume = 1;
  AssetRef<AudioClip> wallBreakSound;
  float wallBreakVolume = 1;
  AssetRef<AudioClip> glassBreakSound;
  float glassBreakVolume = 1;
  AssetRef<AudioClip> clickButtonSound;
  float clickButtonVolume = 1;
  AssetRef<AudioClip> loseSound;
  float loseSoundVolume = 1;
  AssetRef<AudioClip> winSound;
  float winSoundVolume = 1;
  Ref<TypedAudioSource> _musicAudioSource;
  Ref<TypedAudioSource> _gameplayAudioSource;
  Ref<TypedAudioSource> _uiAudioSource;
  float MusicInLobbyVolume = 0.3f;
  float MusicInGameVolume = 0.6f;
  float SlowPitch = 0.6f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // The one-shots, each on its source at its clip's volume scale.
  void PlayPlayerAttackSound();
  void PlayPlayerJumpSound();
  void PlayEnemyPreAttackSound() override;
  void PlayEnemyAttackSound() override;
  void PlayWallBreakSound() override;
  void PlayGlassBreakSound() override;
  void PlayClickButtonSound();
  // Fades the music source's volume to `vol` over `time` seconds of game time.
  void SetMusicVolumeSmooth(float vol, float time);
  void SetMusicASVolume(float vol);
  void SetSlowDownAudioSourcePitch(float pitch);
  const std::map<SoundType, std::vector<Ref<TypedAudioSource>>>& TypedAudioSources() const { return _typedAudioSources; }
  bool fading() const { return static_cast<bool>(musicVolumeCoroutine); }

  // IAudioCues
  void PlayJumpSound() override { PlayPlayerJumpSound(); }
  void PlayAttackSound() override { PlayPlayerAttackSound(); }
  void PlayWinSound() override;
  void PlayLoseSound() override;
  void PlayClickSound() override { PlayClickButtonSound(); }
  void FadeMusic(float volume, float seconds) override { SetMusicVolumeSmooth(volume, seconds); }
  void FadeMusicToGameVolume(float seconds) override { SetMusicVolumeSmooth(MusicInGameVolume, seconds); }
  void FadeMusicToLobby(float seconds) override { SetMusicVolumeSmooth(MusicInLobbyVolume, seconds); }
  void SetSlowedPitch(bool slowed) override { SetSlowDownAudioSourcePitch(slowed ? SlowPitch : 1.0f); }

  // IAudioSwitches
  bool SoundsActive() const override;
  bool MusicActive() const override;
  void SetActiveSounds(bool active) override;
  void SetActiveMusic(bool active) override;

 private:
  void OnSpawned(Component& source);
  void OnDespawned(Component& source);
  void Adopt(TypedAudioSource& source);
  void Mute(std::initializer_list<SoundType> types, bool mute);
  static void PlayOn(const Ref<TypedAudioSource>& source, const AssetRef<AudioClip>& clip, float volume);
  Routine MusicFade(float vol, float time);

  std::map<SoundType, std::vector<Ref<TypedAudioSource>>> _typedAudioSources;
  RoutineHandle musicVolumeCoroutine;
  ServiceRef<EventManager> events_;
  ServiceRef<RandomSource> random_;
  bool attached_ = false;
};

}  // namespace kf
