#pragma once
// The game-wide tuning asset (assets/config/GameConfig.json): health after a
// continue or a skip, the coin rewards of a stage, the cool-down of boosters
// offered for an advertisement, and the store the build is made for.
#include <memory>

#include "platform/assets/Asset.h"

namespace kf {

// Which store the build is made for; no behaviour reads it.
enum class StoreType { Standard = 0, Rustore = 1 };

class GameConfig final : public ConfigAsset {
 public:
  int HealthAfterContinueStage = 3;
  int HealthAfterSkipStage = 3;
  int FinishReward = 50;
  int KillReward = 10;
  float GetBoosterForAdsCD = 60.0f;
  StoreType storeType = StoreType::Standard;  // authored as "StoreType"

  void Describe(FieldVisitor& f) override;
  // The authored asset "GameConfig", or null (logged by the asset database).
  static std::shared_ptr<GameConfig> Default();
};

}  // namespace kf

KF_ENUM_NAMES(kf::StoreType, "Standard", "Rustore")
