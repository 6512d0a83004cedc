// The wood chests and their drops with the shipped chest, key and item
// templates: what the stage's chests are filled with (the key, the allowance
// kept in Prefs across tries), what breaking one hands out, the weighted
// draws, and the opened-chests record "chestsdata" across a restart.
#include <gtest/gtest.h>

#include <map>

#include "BakedLook.h"
#include "GameTest.h"
#include "core/EventManager.h"
#include "core/ILevelRun.h"
#include "core/Stage.h"
#include "economy/ChestItem.h"
#include "economy/ChestItemsDropChanceConfig.h"
#include "economy/ChestsRepository.h"
#include "economy/Pickups.h"
#include "economy/PlayerProfile.h"
#include "economy/StageChestController.h"
#include "economy/Key.h"
#include "economy/WoodChest.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/services/SeededRandom.h"
#include "platform/storage/Prefs.h"

namespace kf::test {
namespace {

// Builds a drop table in memory in place of a shipped config asset: one level entry, level 1,
// whose stages all share the same chances and allowance. The chances are weights, not fractions,
// so {1, 1} and {5, 5} describe the same draw. With the default coins list there is a single
// amount, 10, so tests that don't care about amounts need not name one.
std::shared_ptr<ChestItemsDropChanceInGameConfig> Table(int allowance,
                                                         std::vector<std::pair<std::string, float>> items,
                                                         std::vector<std::pair<int, float>> coins = {{10, 1}}) {
  auto config = std::make_shared<ChestItemsDropChanceInGameConfig>();
  ChestItemsDropChance value;
  for (auto& [name, chance] : items) {
    ChestItemDropChance d;
    d.ChestItemPrefab = AssetRef<Template>(AssetDatabase::Load<Template>(name));
    d.Chance = chance;
    value.ChestItemDropChances.push_back(d);
  }
  for (auto& [amount, chance] : coins) value.CoinsDropChances.push_back({amount, chance});
  value.ChestItemsDropsAmount = allowance;
  ValueOnLevel<ChestItemsDropChance> level;
  level.Level = 1;
  // Stages 0 to 7 get an entry and no others. The fixture's stage 2 falls inside that range, while
  // the test of a missing stage relies on 9 lying outside it.
  for (int s = 0; s < 8; ++s) level.ValuesOnStages.push_back({s, value});
  config->ValuesOnLevels.push_back(level);
  config->RepeatFromLevel = 1;
  return config;
}

// Tests follow a fixed order: MakeController, then AddChest (with Put for layout items), then
// InitStageAndFill, and only then do they inspect or break chests. The run and the profile are
// members, so they outlive each world that SetUp creates and the pointers handed out to them stay
// valid across Reset.
class ChestTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Reset runs SetUp again on the same fixture object, so these lists would otherwise still
    // point at chests of the world just torn down, and the numbering in AddChest would not restart
    // at Chest_0.
    chests.clear();
    run.chests.clear();
    // The handlers of an earlier case's controller went with its world.
    run.finished.Clear();
    run.profile = &profile;
    // Opened chests are later looked up under level 1, stage 2, so changing this number also means
    // changing those lookups.
    run.stage = 2;
    services().Override<ILevelRun>(&run);
    GameObject* repo = Create("ChestsRepository");
    repository = repo->AddComponent<ChestsRepository>();
    stage = Create("Stage")->AddComponent<Stage>();
  }
  // The controller with a table; started (its first frame) before the chests are filled.
  void MakeController(std::shared_ptr<ChestItemsDropChanceInGameConfig> table) {
    // The key template and the table are assigned before the Step, because that Step is the
    // controller's first frame and it must not start without them.
    controller = Create("StageChestController")->AddComponent<StageChestController>();
    controller->KeyChestItemPrefab = AssetRef<Template>(AssetDatabase::Load<Template>("KeyChestItem"));
    controller->ChestItemsDropChanceConfig = AssetRef<ChestItemsDropChanceInGameConfig>(std::move(table));
    Step();
  }
  // Puts a shipped chest into the world and registers it twice: in chests for the test's own
  // checks and in run.chests for the game code, which sees chests through the run. The two lists
  // must stay in step.
  WoodChest* AddChest(float x) {
    auto t = AssetDatabase::Load<Template>("WoodChest");
    EXPECT_TRUE(t);
    GameObject* go = Instantiate(*t, Vec3(x, 0, 0), Quat(1, 0, 0, 0));
    // The name is taken before the push, so the first chest is Chest_0. It is also the key of the
    // chest's opened record, and a chest added after the lists are cleared gets the same name as
    // its predecessor.
    go->name = "Chest_" + std::to_string(chests.size());
    auto* chest = go->GetComponent<WoodChest>();
    chests.push_back(chest);
    run.chests.push_back(chest);
    return chest;
  }
  // The stage starts: the chests are filled half a second later.
  void InitStageAndFill() {
    services().FindService<EventManager>()->OnStageInited.Invoke(*stage);
    // The fill comes from a delayed action, not from the event itself, so the frames stepped here
    // have to cover the half second. With fewer, Contents would be read before anything was
    // placed.
    Step(40);
  }
  // Counts each chest exactly once, so the three numbers add up to the number of chests. The key
  // is tested first because a KeyChestItem is a ChestItem as well and would otherwise pass for an
  // ordinary item. A kind that does not occur has no entry, and reading it with [] gives 0.
  std::map<std::string, int> Contents() const {
    std::map<std::string, int> out;
    for (WoodChest* c : chests) {
      ChestItem* item = c->Item();
      out[!item ? "empty" : dynamic_cast<KeyChestItem*>(item) ? "key" : "item"]++;
    }
    return out;
  }

  // A new world for the next case of a table.
  void Reset() {
    // The framework builds one fixture per TEST_F, not per row of a table, so the teardown and
    // setup between rows are run by hand.
    TearDown();
    SetUp();
  }

  FakeLevelRun run;
  PlayerProfile profile;
  ChestsRepository* repository = nullptr;
  Stage* stage = nullptr;
  StageChestController* controller = nullptr;
  std::vector<WoodChest*> chests;
};

// The key takes one free chest unless it has already dropped, and the allowance less what has
// dropped and what the layout holds is drawn into other free chests, as far as they go.
TEST_F(ChestTest, AStageGetsOneKeyAndWhatIsLeftOfItsAllowance) {
  struct Case {
    const char* what;
    int chests, dropped;
    bool keyDropped;
    int layoutItems;
    int keys, items, empty;  // items counts layout items still held
  };
  // With an allowance of 3, two dropped items leave 3 - 2 = 1 to place. One layout item leaves two
  // to draw, so three are held in all. Three dropped leave none, and even the layout item is taken
  // out. With two chests the key takes one, so just one of the three items finds room.
  const Case cases[] = {
      {"a first try", 5, 0, false, 0, 1, 3, 1},
      {"a retry after two items dropped", 5, 2, false, 0, 1, 1, 3},
      {"a retry after the key dropped", 5, 0, true, 0, 0, 3, 2},
      {"a layout item counts against the allowance", 5, 0, false, 1, 1, 3, 1},
      {"the allowance spent: layout items go too", 5, 3, false, 1, 1, 0, 4},
      {"fewer chests than the allowance", 2, 0, false, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The address comparison singles out the first row, whose world the framework has already set
    // up.
    if (&c != cases) Reset();
    // A player past the first-time tutorial: his retries keep what the stage dropped.
    Prefs::SetString("NeedFTUE", "False");
    // Both values are set after Reset and before the controller exists, so its first frame and the
    // fill see the same history.
    StageChestController::SetDroppedItemsAmount(c.dropped);
    StageChestController::SetIsKeyDropped(c.keyDropped);
    MakeController(Table(3, {{"HeartChestItem", 1}, {"CoinsChestItem", 1}}));
    for (int i = 0; i < c.chests; ++i) AddChest(2.0f * static_cast<float>(i));
    std::vector<ChestItem*> layout;
    for (int i = 0; i < c.layoutItems; ++i) {
      chests[static_cast<std::size_t>(i)]->Put(*AssetDatabase::Load<Template>("ShieldChestItem"));
      // These pointers serve only for comparing identity and are never dereferenced, since the
      // spent-allowance row takes the layout item out of its chest.
      layout.push_back(chests[static_cast<std::size_t>(i)]->Item());
    }
    InitStageAndFill();
    auto got = Contents();
    EXPECT_EQ(got["key"], c.keys);
    EXPECT_EQ(got["item"], c.items);
    EXPECT_EQ(got["empty"], c.empty);
    // A chest holding a layout item is never chosen: it keeps its own item (or loses it).
    for (std::size_t i = 0; i < layout.size(); ++i)
      if (ChestItem* now = chests[i]->Item(); now && !dynamic_cast<KeyChestItem*>(now)) {
        EXPECT_EQ(now, layout[i]);
      }
    // Everything waits hidden inside its chest.
    for (WoodChest* chest : chests)
      if (ChestItem* item = chest->Item()) {
        EXPECT_FALSE(item->gameObject().activeSelf());
      }
  }
}

// Each row has one chest with one content, so every change in the counters and flags comes from
// that content alone.
TEST_F(ChestTest, BreakingAChestHandsOutWhatItHeld) {
  struct Case {
    const char* item;  // nullptr: an empty chest
    int keys, dropped;
    const char* flag;
  };
  // The key raises the key count but not the dropped amount. Hammer, med kit and shield count as
  // dropped and set a flag of their own; coins count without a flag; a heart does neither and so
  // uses up no allowance.
  const Case cases[] = {
      {"KeyChestItem", 1, 0, StageChestController::IsKeyDroppedKey},
      {"HammerChestItem", 0, 1, StageChestController::HammerPickedUpKey},
      {"MedKitChestItem", 0, 1, StageChestController::MedKitPickedUpKey},
      {"ShieldChestItem", 0, 1, StageChestController::ShieldPickedUpKey},
      {"CoinsChestItem", 0, 1, nullptr},
      {"HeartChestItem", 0, 0, nullptr},
      {nullptr, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item ? c.item : "an empty chest");
    if (&c != cases) Reset();
    // The controller puts the key in the only chest unless its key already dropped.
    const bool keyCase = c.keys == 1;
    // Marking the key as dropped keeps the fill from using the only chest, and the zero allowance
    // keeps drawn items out, so the chest is still empty when the row's item is put in.
    StageChestController::SetIsKeyDropped(!keyCase);
    MakeController(Table(0, {{"HeartChestItem", 1}}));
    WoodChest* chest = AddChest(0);
    InitStageAndFill();
    if (keyCase) {
      ASSERT_TRUE(dynamic_cast<KeyChestItem*>(chest->Item()));
    } else {
      // The mark has done its work and is taken back, or the flag check below would read "True"
      // for a key this row never dropped. Put waits until after the fill, because a fill with no
      // allowance left removes layout items.
      StageChestController::SetIsKeyDropped(false);
      if (c.item) chest->Put(*AssetDatabase::Load<Template>(c.item));
    }
    // Fetched before the break, because breaking separates the item from its chest.
    ChestItem* item = chest->Item();
    // The reference turns false once the object is destroyed, which the last check of the loop
    // needs; a plain pointer would dangle there.
    Ref<GameObject> chestObject(&chest->gameObject());
    chest->Break();
    EXPECT_TRUE(chest->IsOpened());
    EXPECT_TRUE(chest->IsBroken());
    EXPECT_EQ(profile.KeysCount(), c.keys);
    EXPECT_EQ(Prefs::GetInt("KeysCount", 0), c.keys);
    EXPECT_EQ(StageChestController::DroppedItemsAmount(), c.dropped);
    // The flags are stored as the words "True" and "False", and one never written counts as
    // "False". Checking all four shows that a break sets its own flag and leaves the others alone.
    // The std::string compares the text of the keys, not their addresses.
    for (const char* key : {StageChestController::IsKeyDroppedKey, StageChestController::HammerPickedUpKey,
                            StageChestController::MedKitPickedUpKey, StageChestController::ShieldPickedUpKey})
      EXPECT_EQ(Prefs::GetString(key, "False"), c.flag && std::string(c.flag) == key ? "True" : "False") << key;
    // The item is set free where the chest stood; the chest is recorded as opened.
    if (item && !dynamic_cast<KeyChestItem*>(item)) {
      EXPECT_TRUE(item->gameObject().activeInHierarchy());
      EXPECT_EQ(item->transform().parent(), nullptr);
    }
    auto record = repository->GetChestData(1, 2, "Chest_0");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsOpened);
    EXPECT_EQ(record->WithKey, c.keys == 1);
    // A second break changes nothing.
    chest->Break();
    EXPECT_EQ(StageChestController::DroppedItemsAmount(), c.dropped);
    Step(150);  // the chest goes 2 s after its break
    EXPECT_FALSE(chestObject);
  }
}

// The chest's and the key's looks are each one model of the engine's own shapes (so they stay
// instanced), each colour in its slot; breaking the chest and the key's vanishing hide the whole look,
// not one part of it.
TEST_F(ChestTest, TheChestAndTheKeyAreOneModelEachThatHidesWhole) {
  MakeController(Table(0, {{"HeartChestItem", 1}}));
  WoodChest* chest = AddChest(0);
  Transform* model = chest->transform().Find("Model");
  ASSERT_TRUE(model);
  auto* chestLook = model->gameObject().GetComponent<MeshRenderer>();
  ExpectBakedLook(chestLook, "Chest_Wood", 8, 3);
  ASSERT_TRUE(chestLook);
  // A list of exactly one renderer means that switching off the list's renderers hides the entire
  // chest.
  ASSERT_EQ(chest->renderers.size(), 1u);
  EXPECT_TRUE(chestLook->enabled());
  chest->Break();
  EXPECT_FALSE(chestLook->enabled()) << "the burst chest's look is gone";

  GameObject* item = Instantiate(*AssetDatabase::Load<Template>("KeyChestItem"), Vec3(4, 0, 0), Quat(1, 0, 0, 0));
  Transform* keyNode = item->transform().Find("Key");
  ASSERT_TRUE(keyNode);
  Key* key = keyNode->gameObject().GetComponent<Key>();
  ASSERT_TRUE(key);
  auto* keyLook = keyNode->Find("Model") ? keyNode->Find("Model")->gameObject().GetComponent<MeshRenderer>() : nullptr;
  ExpectBakedLook(keyLook, "Chest_Key", 4, 2);
  key->Disappearance();
  // Walks every renderer under the item instead of checking keyLook alone, so a part added to the
  // template later cannot stay visible unnoticed.
  for (MeshRenderer* r : item->GetComponentsInChildren<MeshRenderer>(true))
    EXPECT_FALSE(r->enabled()) << r->gameObject().name << " still shows after the key vanished";
}

// The profile already holds three keys, so the break leaves the count at 3. The dropped mark is
// set all the same, which keeps a retry from placing another key.
TEST_F(ChestTest, AFourthKeyIsLostButStillCountsAsTheStagesKey) {
  profile.SetKeysCount(3);
  MakeController(Table(0, {{"HeartChestItem", 1}}));
  WoodChest* chest = AddChest(0);
  InitStageAndFill();
  ASSERT_TRUE(dynamic_cast<KeyChestItem*>(chest->Item()));
  chest->Break();
  EXPECT_EQ(profile.KeysCount(), 3);
  EXPECT_TRUE(StageChestController::IsKeyDropped());
}

// Two chests and an allowance of 1 give one key and one hammer, and breaking both leaves nothing
// to hand out: the key is marked as dropped and 1 - 1 = 0 items remain.
TEST_F(ChestTest, ARetryDoesNotRefillWhatTheLastTryEmptied) {
  MakeController(Table(1, {{"HammerChestItem", 1}}));
  AddChest(0);
  AddChest(2);
  InitStageAndFill();
  for (WoodChest* c : chests) c->Break();
  EXPECT_EQ(profile.KeysCount(), 1);
  EXPECT_EQ(StageChestController::DroppedItemsAmount(), 1);
  // Lets the broken chests disappear before chests with the same names take their place.
  Step(150);
  // The hero died: the stage is built again from its layout and filled again.
  chests.clear();
  run.chests.clear();
  // An item freed by a break no longer hangs under its chest and does not go with it, so the
  // controller has to clear it. The search for leftovers comes a frame later.
  controller->ClearRewardItems();
  Step();
  EXPECT_TRUE(FindObjectsOfType<ChestItem>(true).empty());
  AddChest(0);
  AddChest(2);
  InitStageAndFill();
  EXPECT_EQ(Contents()["empty"], 2);
  // Finishing the stage (a skip too) gives the next stage its own key and allowance.
  run.finished.Invoke(true);
  EXPECT_EQ(StageChestController::DroppedItemsAmount(), 0);
  EXPECT_FALSE(StageChestController::IsKeyDropped());
  // The empty default shows that "False" was actually written, since a missing entry would come
  // back as "".
  EXPECT_EQ(Prefs::GetString(StageChestController::IsKeyDroppedKey, ""), "False");
}

// A missing stage entry differs from a spent allowance: no key is placed and nothing is drawn, yet
// the layout's heart stays where it is.
TEST_F(ChestTest, AStageMissingFromTheTableKeepsOnlyItsLayoutItems) {
  run.stage = 9;
  MakeController(Table(3, {{"HeartChestItem", 1}}));
  AddChest(0);
  AddChest(2)->Put(*AssetDatabase::Load<Template>("HeartChestItem"));
  InitStageAndFill();
  EXPECT_EQ(controller->StageEntry(), nullptr);
  EXPECT_EQ(Contents()["empty"], 1);
  EXPECT_EQ(Contents()["item"], 1);
}

// Weights 1, 2 and 3 become ranges ending at 1, 3 and 6. An end belongs to its own range, so 1
// picks the first entry, 1.01 the second, 3 still the second and 6 the last. Picks point into the
// source vector, which must therefore outlive the ranges and not be resized.
TEST(ChestDraws, ABoundaryGoesToTheEarlierEntryAndZeroWeightsToTheFirst) {
  std::vector<ChestItemDropChance> items(3);
  items[0].Chance = 1, items[1].Chance = 2, items[2].Chance = 3;
  float sum = 0;
  auto ranges = BuildRanges(items, sum);
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(PickItem(ranges, 0), &items[0]);
  EXPECT_EQ(PickItem(ranges, 1), &items[0]);
  EXPECT_EQ(PickItem(ranges, 1.01f), &items[1]);
  EXPECT_EQ(PickItem(ranges, 3), &items[1]);
  EXPECT_EQ(PickItem(ranges, 6), &items[2]);
  std::vector<ChestItemDropChance> zero(2);
  auto zeroRanges = BuildRanges(zero, sum);
  // With all weights zero both ranges end at 0, and the first that reaches the value wins.
  EXPECT_EQ(PickItem(zeroRanges, 0), &zero[0]);

  std::vector<CoinsDropChance> coins = {{10, 1}, {25, 1}};
  auto coinRanges = BuildRanges(coins, sum);
  EXPECT_EQ(PickCoins(coinRanges, 0), &coins[0]);
  EXPECT_EQ(PickCoins(coinRanges, 1), &coins[0]);
  EXPECT_EQ(PickCoins(coinRanges, 1.5f), &coins[1]);
  EXPECT_EQ(PickCoins({}, 0), nullptr);
}

TEST(ChestDraws, ManySeededDrawsFollowTheWeights) {
  std::vector<ChestItemDropChance> items(3);
  items[0].Chance = 1, items[1].Chance = 2, items[2].Chance = 7;
  std::vector<CoinsDropChance> coins = {{10, 6}, {25, 3}, {50, 1}};
  float itemSum = 0, coinSum = 0;
  auto itemRanges = BuildRanges(items, itemSum);
  auto coinRanges = BuildRanges(coins, coinSum);
  SeededRandom random;
  // Keyed by the address of the picked entry, so items and coins can share one map. Draws that
  // find no entry gather under the null key, which is checked last.
  std::map<const void*, int> seen;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    seen[PickItem(itemRanges, random.Value(itemSum))]++;
    seen[PickCoins(coinRanges, random.Value(coinSum))]++;
  }
  auto share = [&](const void* p) { return static_cast<double>(seen[p]) / n; };
  EXPECT_NEAR(share(&items[0]), 0.1, 0.015);
  EXPECT_NEAR(share(&items[1]), 0.2, 0.015);
  EXPECT_NEAR(share(&items[2]), 0.7, 0.015);
  EXPECT_NEAR(share(&coins[0]), 0.6, 0.015);
  EXPECT_NEAR(share(&coins[1]), 0.3, 0.015);
  EXPECT_NEAR(share(&coins[2]), 0.1, 0.015);
  EXPECT_EQ(seen[nullptr], 0);
}

// Forty chests and an allowance of 39 give one key and 39 coin items, so every chest without the
// key must hold coins. The amounts weigh the same and about half the items should carry each; the
// bound of 5 leaves wide room for chance.
TEST_F(ChestTest, EveryCoinItemCarriesItsOwnRolledAmount) {
  MakeController(Table(39, {{"CoinsChestItem", 1}}, {{10, 1}, {50, 1}}));
  for (int i = 0; i < 40; ++i) AddChest(2.0f * static_cast<float>(i));
  InitStageAndFill();
  std::map<int, int> amounts;
  for (WoodChest* c : chests) {
    if (dynamic_cast<KeyChestItem*>(c->Item())) continue;
    auto* coins = dynamic_cast<CoinsChestItem*>(c->Item());
    ASSERT_TRUE(coins && coins->CoinsPickup);
    amounts[coins->CoinsPickup->Coins()]++;
  }
  // The size has to be checked first, because reading amounts[10] or amounts[50] with [] would
  // insert a missing amount and hide its absence.
  EXPECT_EQ(amounts.size(), 2u);
  EXPECT_GT(amounts[10], 5);
  EXPECT_GT(amounts[50], 5);
}

TEST_F(ChestTest, TheOpenedChestsRecordIsStoredAsItChangesAndSurvivesARestart) {
  const auto file = (dir().path / "chests.sqlite").string();
  auto store = std::make_unique<PrefsStore>(file);
  Prefs::SetStore(store.get());
  // The repository from SetUp was made over the fixture's store, so it is replaced by one created
  // after the switch to the file.
  Destroy(&repository->gameObject());
  Step();
  repository = Create("ChestsRepository")->AddComponent<ChestsRepository>();
  repository->AddOrUpdateChestData(1, 2, {"Chest_0", true, false});
  repository->AddOrUpdateChestData(1, 2, {"Chest_1", true, true});
  repository->AddOrUpdateChestData(3, 0, {"Chest_0", false, false});
  // Same level, stage and name as the line before, so the entry is updated in place: the expected
  // text lists Chest_0 once under level 3, with the later values.
  repository->AddOrUpdateChestData(3, 0, {"Chest_0", true, true});
  // Nothing is stepped or saved between the updates and this read, so each update must write the
  // record itself.
  EXPECT_EQ(Prefs::GetString(ChestsRepository::WoodChestsDataKey),
            R"({"ChestsLevelsData":[{"LevelNum":1,"StageNum":2,"ChestsData":[{"Name":"Chest_0","IsOpened":true,)"
            R"("WithKey":false},{"Name":"Chest_1","IsOpened":true,"WithKey":true}]},{"LevelNum":3,"StageNum":0,)"
            R"("ChestsData":[{"Name":"Chest_0","IsOpened":true,"WithKey":true}]}]})");
  // The game is killed and started again: a new store on the same file, a new repository.
  Destroy(&repository->gameObject());
  Step();
  // Detached first, because the assignment below destroys the old store and Prefs would be left
  // pointing at it.
  Prefs::SetStore(nullptr);
  store = std::make_unique<PrefsStore>(file);
  Prefs::SetStore(store.get());
  repository = Create("ChestsRepository")->AddComponent<ChestsRepository>();
  auto a = repository->GetChestData(1, 2, "Chest_1");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->WithKey);
  // Stage and exact spelling are both part of the lookup, so a neighbouring stage or a lower-case
  // name finds nothing.
  EXPECT_FALSE(repository->GetChestData(1, 3, "Chest_1"));
  EXPECT_FALSE(repository->GetChestData(1, 2, "chest_1"));
  Destroy(&repository->gameObject());
  Step();
  // The local store dies with this test, so the fixture's own store goes back before teardown. The
  // repository is destroyed ahead of that, while its store is still in place.
  Prefs::SetStore(prefs);
}

TEST_F(ChestTest, AnUnreadableRecordIsKeptAsideAndTheChestsStartFromNone) {
  Destroy(&repository->gameObject());
  Step();
  // The record is read when a repository is created, so the text must be stored after the old one
  // is gone and before the new one is made. A word where LevelNum needs a number makes the whole
  // record unreadable.
  Prefs::SetString(ChestsRepository::WoodChestsDataKey, R"({"ChestsLevelsData":[{"LevelNum":"one"}]})");
  repository = Create("ChestsRepository")->AddComponent<ChestsRepository>();
  EXPECT_TRUE(repository->Data().ChestsLevelsData.empty());
  EXPECT_EQ(Prefs::GetString(ChestsRepository::UnreadableKey), R"({"ChestsLevelsData":[{"LevelNum":"one"}]})");
  // Missing members read as zero, false and empty.
  Destroy(&repository->gameObject());
  Step();
  Prefs::SetString(ChestsRepository::WoodChestsDataKey, R"({"ChestsLevelsData":[{"ChestsData":[{"Name":"A"}]}]})");
  repository = Create("ChestsRepository")->AddComponent<ChestsRepository>();
  // The stored entry names neither level nor stage, so it is found under 0 and 0.
  auto a = repository->GetChestData(0, 0, "A");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsOpened);
}

}  // namespace
}  // namespace kf::test
