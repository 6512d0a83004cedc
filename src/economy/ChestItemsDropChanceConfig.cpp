/*
 * Maps a random draw to a config entry by walking ranges in list order, where the first match
 * wins.
 */
#include "economy/ChestItemsDropChanceConfig.h"

namespace kf {

KF_REGISTER_CONFIG(ChestItemsDropChanceInGameConfig);

const ChestItemDropChance* PickItem(const std::vector<ItemRange<ChestItemDropChance>>& ranges, float r) {
  for (const auto& range : ranges)
    if (range.Start <= r && r <= range.End) return range.Item;
  return nullptr;
}

const CoinsDropChance* PickCoins(const std::vector<ItemRange<CoinsDropChance>>& ranges, float r) {
  if (ranges.empty()) return nullptr;
  if (r == 0) return ranges.front().Item;
  // Chances 2 and 3 give 0..2 and 2..5, so a draw of 2 stays with the first.
  for (const auto& range : ranges)
    if (range.Start < r && r <= range.End) return range.Item;
  return nullptr;
}

}  // namespace kf
