/*
 * Finds a price by walking the list of one level and stage; an unlisted booster gives nullopt, not
 * 0.
 */
#include "economy/BoostersPriceConfig.h"

namespace kf {

KF_REGISTER_CONFIG(BoostersPriceConfig);

std::optional<int> BoostersPriceConfig::PriceOf(kf::BoosterName booster, int level, int stage) const {
  for (const BoosterPrice& p : Lookup(level, stage, LevelMessage, StageMessage).Value)
    if (p.BoosterName == booster) return p.Price;
  return std::nullopt;
}

}  // namespace kf
