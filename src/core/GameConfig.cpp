/*
 * Ties the tuning fields to their authored keys and loads the asset by name; renaming a key string
 * cuts existing JSON off from its field.
 */
#include "core/GameConfig.h"

namespace kf {

KF_REGISTER_CONFIG(GameConfig);

void GameConfig::Describe(FieldVisitor& f) {
  f("HealthAfterContinueStage", HealthAfterContinueStage);
  f("HealthAfterSkipStage", HealthAfterSkipStage);
  f("FinishReward", FinishReward);
  f("KillReward", KillReward);
  f("GetBoosterForAdsCD", GetBoosterForAdsCD);
  f("StoreType", storeType);
}

std::shared_ptr<GameConfig> GameConfig::Default() { return AssetDatabase::Load<GameConfig>("GameConfig"); }

}  // namespace kf
