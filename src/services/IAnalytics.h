#pragma once
// The analytics events the level flow reports, with their values.
#include <string>

namespace kf {

// level_start: a stage other than the opening one starts.
struct LevelStartReport {
  int level = 0;
  int stage = 0;
  int location = 0;
  int heroSkin = 0;
  int weaponSkin = 0;
  int config = 0;  // difficulty index + 1
};

// level_finish: a stage was won, skipped, continued or lost.
struct LevelFinishReport {
  std::string result;  // "win", "lose_lose", "lose_skip", "lose_continue"
  float time = 0;
  int level = 0;
  int stage = 0;
  int location = 0;
  int config = 0;
  int aliveEnemies = 0;
  int health = 0;
  int loseCount = 0;
};

// BP_Skin: a new skin kept for a rewarded advertisement on the new-skin screen;
// a hero skin reports its Id as heroSkin and 0 as weaponSkin, a weapon skin the other way round.
struct SkinRewardReport {
  int level = 0;
  int stage = 0;
  int heroSkin = 0;
  int weaponSkin = 0;
};

class IAnalytics {
 public:
  virtual void ReportLevelStart(const LevelStartReport& report) = 0;
  // The level statistics the report names are read from the run by the reporter.
  virtual void ReportLevelFinish(const LevelFinishReport& report) = 0;
  virtual void ReportCheckpoint(int checkpointId) = 0;
  // Reporters written before the new-skin screen existed report nothing for it.
  virtual void ReportSkinReward(const SkinRewardReport&) {}

 protected:
  ~IAnalytics() = default;
};

}  // namespace kf
