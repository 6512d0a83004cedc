#include "core/LevelFinishStats.h"

#include <algorithm>

namespace kf {

LevelFinishStats::LevelFinishStats() {
  for (BoosterName n : kAllBoosterNames) {
    boosterUsage_[n] = 0;
    boosterPurchase_[n] = 0;
  }
}

void LevelFinishStats::AddReachedCheckpoint(int id) {
  if (std::find(reachedCheckpoints_.begin(), reachedCheckpoints_.end(), id) == reachedCheckpoints_.end())
    reachedCheckpoints_.push_back(id);
}

void LevelFinishStats::ClearStats() {
  // Every name is put back, not only the existing ones: a caller that erased an
  // entry must not make the next report lose a booster.
  for (BoosterName n : kAllBoosterNames) {
    boosterUsage_[n] = 0;
    boosterPurchase_[n] = 0;
  }
  enemiesKilled_ = 0;
  reachedCheckpoints_.clear();
}

}  // namespace kf
