#pragma once
// The game's sound as the other subsystems cue it: one-shot effects, the music's
// fades, and the lowered pitch of the gameplay sounds in slow motion.
namespace kf {

class IAudioCues {
 public:
  virtual void PlayJumpSound() = 0;
  virtual void PlayAttackSound() = 0;
  virtual void PlayWinSound() = 0;
  virtual void PlayLoseSound() = 0;
  virtual void PlayClickSound() = 0;
  // An enemy's charge is half full: its shot is coming.
  virtual void PlayEnemyPreAttackSound() = 0;
  // An enemy fires.
  virtual void PlayEnemyAttackSound() = 0;
  // A wall bursts under the hammer; a glass pane or a door shatters.
  virtual void PlayWallBreakSound() = 0;
  virtual void PlayGlassBreakSound() = 0;
  // Fades the music's volume to `volume` over `seconds` of game time.
  virtual void FadeMusic(float volume, float seconds) = 0;
  virtual void FadeMusicToGameVolume(float seconds) = 0;
  virtual void FadeMusicToLobby(float seconds) = 0;
  // True: the slow-motion pitch of the gameplay sources; false: the normal pitch.
  virtual void SetSlowedPitch(bool slowed) = 0;

 protected:
  ~IAudioCues() = default;
};

}  // namespace kf
