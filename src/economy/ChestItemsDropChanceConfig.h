#pragma once
// What the wood chests of a stage may hold, per level and stage
// (assets/config/ChestItemsDropChanceConfig.json): weighted item templates,
// weighted coin amounts for coin items, and how many items the stage gives.
#include <vector>

#include "economy/InGameValueConfig.h"
#include "platform/assets/Template.h"

namespace kf {

struct ChestItemDropChance {
  AssetRef<Template> ChestItemPrefab;
  float Chance = 0;
  void Describe(FieldVisitor& f) {
    f("ChestItemPrefab", ChestItemPrefab);
    f("Chance", Chance);
  }
};

struct CoinsDropChance {
  int Coins = 0;
  float Chance = 0;
  void Describe(FieldVisitor& f) {
    f("Coins", Coins);
    f("Chance", Chance);
  }
};

struct ChestItemsDropChance {
  std::vector<ChestItemDropChance> ChestItemDropChances;
  std::vector<CoinsDropChance> CoinsDropChances;
  int ChestItemsDropsAmount = 0;
  void Describe(FieldVisitor& f) {
    f("ChestItemDropChances", ChestItemDropChances);
    f("CoinsDropChances", CoinsDropChances);
    f("ChestItemsDropsAmount", ChestItemsDropsAmount);
  }
};

class ChestItemsDropChanceInGameConfig final : public InGameValueConfig<ChestItemsDropChance> {
 public:
  static constexpr const char* LevelMessage =
      "Для данного уровня {0} не задан шанс выпадения предметов в конфиге ChestItemsDropChanceConfig.";
  static constexpr const char* StageMessage =
      "Для данного этапа {0} не задан шанс выпадения предметов в конфиге ChestItemsDropChanceConfig.";
};

// One weighted entry laid on the line of all weights: it is drawn for Start..End.
template <class T>
struct ItemRange {
  const T* Item = nullptr;
  float Start = 0;
  float End = 0;
};

// The ranges of `entries` in list order, the first from 0, each as long as its Chance.
template <class T>
std::vector<ItemRange<T>> BuildRanges(const std::vector<T>& entries, float& sum) {
  std::vector<ItemRange<T>> out;
  sum = 0;
  for (const T& e : entries) {
    out.push_back({&e, sum, sum + e.Chance});
    sum += e.Chance;
  }
  return out;
}

// The item a draw r picks: the first range with Start <= r <= End (a boundary
// goes to the earlier entry); null when none holds r.
const ChestItemDropChance* PickItem(const std::vector<ItemRange<ChestItemDropChance>>& ranges, float r);
// The coin amount a draw r picks: the first range with Start < r <= End, a draw of
// exactly 0 taking the first; null when none holds r (an empty list).
const CoinsDropChance* PickCoins(const std::vector<ItemRange<CoinsDropChance>>& ranges, float r);

}  // namespace kf
