#pragma once
// What the player did in the current stage, for the level-finish report:
// boosters used and bought (by name), checkpoints reached, enemies killed.
// One record per level run, owned by the game handler and cleared at every
// stage start.
//
// What must stay true: both booster maps hold an entry for every booster name
// from construction on, and clearing keeps the names (the report lists all three).
#include <map>
#include <vector>

#include "economy/BoosterName.h"

namespace kf {

class LevelFinishStats {
 public:
  LevelFinishStats();

  std::map<BoosterName, int>& BoosterUsage() { return boosterUsage_; }
  const std::map<BoosterName, int>& BoosterUsage() const { return boosterUsage_; }
  std::map<BoosterName, int>& BoosterPurchase() { return boosterPurchase_; }
  const std::map<BoosterName, int>& BoosterPurchase() const { return boosterPurchase_; }
  std::vector<int>& ReachedCheckpoints() { return reachedCheckpoints_; }
  const std::vector<int>& ReachedCheckpoints() const { return reachedCheckpoints_; }
  int EnemiesKilled() const { return enemiesKilled_; }
  void SetEnemiesKilled(int n) { enemiesKilled_ = n; }

  // Writers' helpers: one use or purchase of a booster; a checkpoint reached
  // (kept once, in order of first reach).
  void AddBoosterUsage(BoosterName n) { ++boosterUsage_[n]; }
  void AddBoosterPurchase(BoosterName n) { ++boosterPurchase_[n]; }
  void AddReachedCheckpoint(int id);

  // Every count back to 0 (the names stay), no checkpoints, no kills.
  void ClearStats();

 private:
  std::map<BoosterName, int> boosterUsage_;
  std::map<BoosterName, int> boosterPurchase_;
  std::vector<int> reachedCheckpoints_;
  int enemiesKilled_ = 0;
};

}  // namespace kf
