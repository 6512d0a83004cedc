/*
 * Decides what a stage's wood chests hold and keeps account of what came out. OnStageInited finds
 * the table entry, listens to the chests' OnBreak and starts FillChests, which waits, places a key
 * and calls PlaceItem for the chosen chests. A break comes back through OnChestBreak, which opens
 * the chest and updates the key flag or dropped count in Prefs. FillChests reads both on the next
 * try, until ResetStageDrops clears them.
 */
#include "economy/StageChestController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/ILevelRun.h"
#include "economy/Chest.h"
#include "economy/ChestItem.h"
#include "economy/Key.h"
#include "economy/Pickups.h"
#include "economy/PlayerProfile.h"
#include "economy/WoodChest.h"
#include "narrative/ITutorial.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/services/RandomSource.h"
#include "platform/storage/Prefs.h"

namespace kf {

KF_REGISTER_COMPONENT(StageChestController);

StageChestController* StageChestController::Instance = nullptr;

namespace {
void SetFlushed(const char* key, int value) {
  Prefs::SetInt(key, value);
  Prefs::Save();
}
// A bool argument matches this overload exactly, so flags are stored with SetBool, the counterpart
// of the GetBool that reads them.
void SetFlushed(const char* key, bool value) {
  Prefs::SetBool(key, value);
  Prefs::Save();
}
bool IsKeyItem(const ChestItem* item) { return dynamic_cast<const KeyChestItem*>(item) != nullptr; }
}  // namespace

int StageChestController::DroppedItemsAmount() { return Prefs::GetInt(DroppedItemsAmountKey, 0); }
void StageChestController::SetDroppedItemsAmount(int value) { SetFlushed(DroppedItemsAmountKey, value); }
bool StageChestController::IsKeyDropped() { return Prefs::GetBool(IsKeyDroppedKey, false); }
void StageChestController::SetIsKeyDropped(bool value) { SetFlushed(IsKeyDroppedKey, value); }
bool StageChestController::ShieldPickedUp() { return Prefs::GetBool(ShieldPickedUpKey, false); }
void StageChestController::SetShieldPickedUp(bool value) { SetFlushed(ShieldPickedUpKey, value); }
bool StageChestController::HammerPickedUp() { return Prefs::GetBool(HammerPickedUpKey, false); }
void StageChestController::SetHammerPickedUp(bool value) { SetFlushed(HammerPickedUpKey, value); }
bool StageChestController::MedKitPickedUp() { return Prefs::GetBool(MedKitPickedUpKey, false); }
void StageChestController::SetMedKitPickedUp(bool value) { SetFlushed(MedKitPickedUpKey, value); }

void StageChestController::Describe(FieldVisitor& f) {
  f("KeyChestItemPrefab", KeyChestItemPrefab);
  f("ChestItemsDropChanceConfig", ChestItemsDropChanceConfig);
}

void StageChestController::Awake() {
  SingletonOverwrite(Instance, this);
  ServiceLocator& services = Services();
  run_ = services.Ref<ILevelRun>();
  tutorial_ = services.Ref<ITutorial>();
  random_ = services.Ref<RandomSource>();
  events_ = services.FindService<EventManager>();
  if (events_) events_->OnStageInited.Add(this, &StageChestController::OnStageInited);
}

void StageChestController::Start() {
  // The run has woken by now, whatever the order of the scene's objects.
  if (ILevelRun* run = run_.get()) {
    // The token means something only to the run that issued it, so that run is remembered and
    // OnDestroy compares it before removing the listener.
    finishedSource_ = run;
    finishedToken_ = run->StageFinished().Add([this](bool skip) { ResetStageDrops(skip); });
  }
  // A new player's tutorial hands out the hammer from a chest of its own.
  if (ITutorial* t = tutorial_.get(); t && t->NeedFTUE()) {
    SetHammerPickedUp(false);
    SetDroppedItemsAmount(0);
  }
}

void StageChestController::OnDestroy() {
  if (events_) events_->OnStageInited.Remove(this, &StageChestController::OnStageInited);
  // The run may be gone already when the scene unloads.
  if (ILevelRun* run = run_.get(); run && run == finishedSource_) run->StageFinished().Remove(finishedToken_);
  finishedSource_ = nullptr;
  SingletonClear(Instance, this);
}

// Chests whose component is not a Chest are left out, since the filling code needs Item, Put and
// RemoveItem.
std::vector<Chest*> StageChestController::StageChests() const {
  std::vector<Chest*> out;
  if (const ILevelRun* run = run_.get())
    for (IHeroChest* c : run->StageChests())
      if (auto* chest = dynamic_cast<Chest*>(&c->ChestComponent())) out.push_back(chest);
  return out;
}

std::vector<IHeroChest*> StageChestController::ClosedChests() const {
  std::vector<IHeroChest*> out;
  if (const ILevelRun* run = run_.get())
    for (IHeroChest* c : run->StageChests())
      if (!c->IsOpened()) out.push_back(c);
  return out;
}

// Goes by the item objects, not by the chests, so it makes no difference whether an item was
// released; items without a scene are skipped.
void StageChestController::ClearRewardItems() {
  for (ChestItem* item : FindObjectsOfType<ChestItem>(true))
    if (item->scene()) Destroy(&item->gameObject());
}

void StageChestController::OnStageInited(Stage&) {
  // Cleared before the table is consulted: if an early return follows, StageEntry() gives null and
  // a fill still in its opening wait finds no entry and ends.
  entry_ = nullptr;
  ranges_.clear();
  chanceSum_ = 0;
  std::vector<Chest*> chests = StageChests();
  // 1. Items the layout put in chests count against the allowance. A chest that keeps its
  // layout item (the first-time tutorial's) is the tutorial's business: never filled or emptied.
  std::vector<WoodChest*> kept;
  // Takes the kept chests out of the list, so the count and the fill below do not see them.
  std::erase_if(chests, [&](Chest* c) {
    auto* wood = dynamic_cast<WoodChest*>(c);
    if (wood && wood->KeepLayoutItem) kept.push_back(wood);
    return wood && wood->KeepLayoutItem;
  });
  // They still need the listener to open and be counted when broken. The Ref inside it turns null
  // if the controller is destroyed before the chest.
  for (WoodChest* wood : kept)
    wood->OnBreak.Add([self = Ref<StageChestController>(this)](IBreakable& b) {
      if (self) self->OnChestBreak(b);
    });
  // Keys are not counted because they have a flag of their own and take nothing from the
  // allowance.
  layoutItems_ = static_cast<int>(std::count_if(chests.begin(), chests.end(), [](Chest* c) {
    return c->HasItem() && !IsKeyItem(c->Item());
  }));
  // 2.
  const ILevelRun* run = run_.get();
  if (!ChestItemsDropChanceConfig) {
    Log::Error("StageChestController: no drop table (ChestItemsDropChanceConfig); the chests keep their layout items");
    return;
  }
  try {
    entry_ = &ChestItemsDropChanceConfig
                  ->Lookup(run ? run->LevelNumber() : 0, run ? run->StageIndex() : 0,
                           ChestItemsDropChanceInGameConfig::LevelMessage, ChestItemsDropChanceInGameConfig::StageMessage)
                  .Value;
  } catch (const ConfigValueMissing& e) {
    Log::Error(e.what());
    return;
  }
  // 3.
  ranges_ = BuildRanges(entry_->ChestItemDropChances, chanceSum_);
  // 4-5.
  std::vector<Ref<Chest>> live;
  for (Chest* c : chests) {
    if (auto* wood = dynamic_cast<WoodChest*>(c))
      wood->OnBreak.Add([self = Ref<StageChestController>(this)](IBreakable& b) {
        if (self) self->OnChestBreak(b);
      });
    live.emplace_back(c);
  }
  // A fill left from the previous stage would otherwise go on working with its own list of chests.
  if (fill_) fill_.Stop();
  fill_ = StartRoutine(FillChests(std::move(live)));
}

// Runs after the delay, so the list holds Refs and chests that have gone meanwhile are skipped.
// The key goes in before the items to be sure of a free chest if there is one; the items share
// what remains.
Routine StageChestController::FillChests(std::vector<Ref<Chest>> chests) {
  co_await WaitSeconds{FillDelay};
  const ChestItemsDropChance* entry = entry_;
  if (!entry) co_return;
  const int allowance = entry->ChestItemsDropsAmount;
  // 2. The stage's allowance went out on earlier tries: the layout's items go too.
  if (DroppedItemsAmount() >= allowance) {
    for (auto& c : chests)
      if (Chest* chest = c.get(); chest && chest->HasItem() && !IsKeyItem(chest->Item())) chest->RemoveItem();
    // A removed item may count as held until its object goes at the end of the frame; after this
    // wait the emptied chests can take the key.
    co_await NextFrame{};
  }
  RandomSource* random = random_.get();
  auto emptyChests = [&] {
    std::vector<Chest*> out;
    for (auto& c : chests)
      if (Chest* chest = c.get(); chest && !chest->HasItem()) out.push_back(chest);
    return out;
  };
  // 3. The key.
  if (!IsKeyDropped()) {
    // The flag is set when the key's chest breaks, not here, so a retry after leaving that chest
    // whole places a key again.
    std::vector<Chest*> candidates = emptyChests();
    if (!candidates.empty() && KeyChestItemPrefab) {
      const int pick = random ? random->Range(static_cast<int>(candidates.size())) : 0;
      candidates[static_cast<std::size_t>(pick)]->Put(*KeyChestItemPrefab);
    }
  }
  // 4. The items.
  std::vector<Chest*> candidates = emptyChests();
  if (candidates.empty()) co_return;
  // With an allowance of 3, one item dropped on an earlier try and one put in by the layout, 1 is
  // left to place.
  const int left = allowance - DroppedItemsAmount() - layoutItems_;
  if (left < 1) co_return;
  const int n = std::min(left, static_cast<int>(candidates.size()));
  std::vector<Chest*> chosen;
  for (int i = 0; i < n; ++i) {
    const int pick = random ? random->Range(static_cast<int>(candidates.size())) : 0;
    chosen.push_back(candidates[static_cast<std::size_t>(pick)]);
    // Removing the drawn chest keeps it from being chosen twice; n is at most the number of
    // candidates, so the list does not run out inside the loop.
    candidates.erase(candidates.begin() + pick);
  }
  for (Chest* chest : chosen) PlaceItem(*chest);
}

// Makes up to two weighted draws: one for the item and, if that turns out to be coins, one for
// their amount. Without a random source both draws are 0.
void StageChestController::PlaceItem(Chest& chest) {
  RandomSource* random = random_.get();
  const float r = random ? random->Value(chanceSum_) : 0.0f;
  const ChestItemDropChance* drop = PickItem(ranges_, r);
  if (!drop || !drop->ChestItemPrefab) {
    Log::Error("StageChestController: the drop table's entry drawn for \"", chest.gameObject().name,
               "\" has no item template; the chest stays empty");
    return;
  }
  chest.Put(*drop->ChestItemPrefab);
  // Looks at the item the chest now holds, not at the template, because the amount must go to this
  // chest's own pickup.
  auto* coins = dynamic_cast<CoinsChestItem*>(chest.Item());
  if (!coins) return;
  float coinSum = 0;
  const auto coinRanges = BuildRanges(entry_->CoinsDropChances, coinSum);
  const float r2 = random ? random->Value(coinSum) : 0.0f;
  // With no coin amounts listed the pickup keeps the amount its own data gives.
  if (const CoinsDropChance* amount = PickCoins(coinRanges, r2); amount && coins->CoinsPickup)
    coins->CoinsPickup->SetCoins(amount->Coins);
}

// Open returns null for a chest that is already open or holds nothing, so a repeated call counts
// nothing twice.
void StageChestController::OnChestBreak(IBreakable& broken) {
  auto* chest = dynamic_cast<WoodChest*>(&broken.BreakableComponent());
  if (!chest) return;
  ChestItem* item = chest->Open();
  if (!item) return;
  if (auto* key = dynamic_cast<KeyChestItem*>(item)) {
    if (const ILevelRun* run = run_.get())
      if (PlayerProfile* profile = run->Profile()) profile->SetKeysCount(profile->KeysCount() + 1);
    // Set even if the profile turns the key down: with 3 keys held, the request for 4 is dropped,
    // yet the stage's key is spent.
    SetIsKeyDropped(true);
    if (Key* k = key->Key.get()) k->Disappearance();
    return;
  }
  if (auto* booster = dynamic_cast<BoosterChestItem*>(item)) {
    switch (booster->Kind()) {
      case BoosterName::Shield: SetShieldPickedUp(true); break;
      case BoosterName::Hammer: SetHammerPickedUp(true); break;
      case BoosterName::MedKit: SetMedKitPickedUp(true); break;
      default:
        Log::Error("Не задана переменная для типа ", item->ItemName(), " для проверки подобранного предмета.");
        return;
    }
    // Counted when the chest breaks, whether or not the hero goes on to collect the booster.
    SetDroppedItemsAmount(DroppedItemsAmount() + 1);
    return;
  }
  if (dynamic_cast<CoinsChestItem*>(item)) SetDroppedItemsAmount(DroppedItemsAmount() + 1);
}

// The picked-up flags of the three boosters are left alone, so they outlast the stage.
void StageChestController::ResetStageDrops(bool) {
  SetDroppedItemsAmount(0);
  SetIsKeyDropped(false);
}

}  // namespace kf
