#pragma once
// The booster prices in soft coins, per level and stage
// (assets/config/BoostersPriceConfig.json).
#include <optional>
#include <vector>

#include "economy/BoosterName.h"
#include "economy/InGameValueConfig.h"

namespace kf {

struct BoosterPrice {
  kf::BoosterName BoosterName = kf::BoosterName::Hammer;
  int Price = 0;
  void Describe(FieldVisitor& f) {
    f("BoosterName", BoosterName);
    f("Price", Price);
  }
};

class BoostersPriceConfig final : public InGameValueConfig<std::vector<BoosterPrice>> {
 public:
  static constexpr const char* LevelMessage = "Для данного уровня {0} не задана цена для бустеров ";
  static constexpr const char* StageMessage = "Для данного этапа {0} не задана цена для бустеров ";

  // The first price of the booster in the entry of (level, stage); nothing when the
  // entry lists no price for it. Throws ConfigValueMissing for a missing level or stage.
  std::optional<int> PriceOf(kf::BoosterName booster, int level, int stage) const;
};

}  // namespace kf
