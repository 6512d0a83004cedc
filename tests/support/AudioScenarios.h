#pragma once
// A stand-in for the game's sound cues that counts what was asked of it; a test
// overrides the one it looks at (`struct Pitch : CountingAudio { ... }`).
#include <map>
#include <string>

#include "audio/IAudioCues.h"

namespace kf::test {

struct CountingAudio : IAudioCues {
  std::map<std::string, int> played;  // cue name -> times
  int Count(const std::string& cue) const {
    auto it = played.find(cue);
    return it == played.end() ? 0 : it->second;
  }
  void PlayJumpSound() override { ++played["Jump"]; }
  void PlayAttackSound() override { ++played["Attack"]; }
  void PlayWinSound() override { ++played["Win"]; }
  void PlayLoseSound() override { ++played["Lose"]; }
  void PlayClickSound() override { ++played["Click"]; }
  void PlayEnemyPreAttackSound() override { ++played["EnemyPreAttack"]; }
  void PlayEnemyAttackSound() override { ++played["EnemyAttack"]; }
  void PlayWallBreakSound() override { ++played["WallBreak"]; }
  void PlayGlassBreakSound() override { ++played["GlassBreak"]; }
  void FadeMusic(float, float) override {}
  void FadeMusicToGameVolume(float) override {}
  void FadeMusicToLobby(float) override {}
  void SetSlowedPitch(bool) override {}
};

}  // namespace kf::test
