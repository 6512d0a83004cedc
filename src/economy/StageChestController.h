#pragma once
// Fills the wood chests of every stage half a second after it starts: at most
// one key a stage, then up to the stage's item allowance drawn from the
// weighted per-level, per-stage table (boosters, coins with a weighted amount,
// hearts). What a broken chest held is handed out here: a key goes straight
// to the profile, boosters mark their kind as dropped.
//
// What must stay true: the items dropped on a stage and whether its key
// dropped are kept in Prefs, so a retry (after a death or a restart of the
// game) never hands the allowance or the key out twice; both return to zero
// when a stage or a level is finished, skipped ones included. Every random
// draw comes from the game's RandomSource.
#include <vector>

#include "economy/ChestItemsDropChanceConfig.h"
#include "economy/IChestRewards.h"
#include "economy/IChests.h"
#include "platform/assets/Asset.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Chest;
class EventManager;
class IBreakable;
class ILevelRun;
class ITutorial;
class RandomSource;
class Stage;

class StageChestController final : public Component, public IChests, public IChestRewards {
 public:
  static constexpr const char* DroppedItemsAmountKey = "DroppedItemsAmount";
  static constexpr const char* IsKeyDroppedKey = "IsKeyDropped";
  static constexpr const char* ShieldPickedUpKey = "ShieldPickedUp";
  static constexpr const char* HammerPickedUpKey = "HammerPickedUp";
  static constexpr const char* MedKitPickedUpKey = "MedKitPickedUp";
  static constexpr float FillDelay = 0.5f;
  static StageChestController* Instance;

  AssetRef<Template> KeyChestItemPrefab;
  AssetRef<ChestItemsDropChanceInGameConfig> ChestItemsDropChanceConfig;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Read from and written to Prefs on every access (each write flushed).
  static int DroppedItemsAmount();
  static void SetDroppedItemsAmount(int value);
  static bool IsKeyDropped();
  static void SetIsKeyDropped(bool value);
  static bool ShieldPickedUp();
  static void SetShieldPickedUp(bool value);
  static bool HammerPickedUp();
  static void SetHammerPickedUp(bool value);
  static bool MedKitPickedUp();
  static void SetMedKitPickedUp(bool value);

  void OnStageInited(Stage& stage);
  // A chest of the stage broke: it opens and what it held is counted.
  void OnChestBreak(IBreakable& chest);
  void ResetStageDrops(bool skip);

  // IChests: the live stage's chests that are not opened.
  std::vector<IHeroChest*> ClosedChests() const override;
  // IChestRewards.
  void ClearRewardItems() override;

  // The stage's table entry once the stage was initialised (null when the table has none).
  const ChestItemsDropChance* StageEntry() const { return entry_; }

 private:
  std::vector<Chest*> StageChests() const;
  Routine FillChests(std::vector<Ref<Chest>> chests);
  void PlaceItem(Chest& chest);

  ServiceRef<ILevelRun> run_;
  ServiceRef<ITutorial> tutorial_;
  ServiceRef<RandomSource> random_;
  EventManager* events_ = nullptr;
  ILevelRun* finishedSource_ = nullptr;
  EventToken finishedToken_ = 0;
  const ChestItemsDropChance* entry_ = nullptr;
  std::vector<ItemRange<ChestItemDropChance>> ranges_;
  float chanceSum_ = 0;
  int layoutItems_ = 0;
  RoutineHandle fill_;
};

}  // namespace kf
