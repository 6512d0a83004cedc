// The hero's inventory as stored and read back, its collection rules, and the
// per-level tables the booster prices come from.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "economy/Booster.h"
#include "economy/BoosterData.h"
#include "economy/BoostersPriceConfig.h"
#include "economy/Inventory.h"
#include "economy/InventoryStore.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"

namespace kf {
namespace {

using InventoryTest = test::EngineTest;

// Yields null when the text is no inventory at all; single unreadable boosters do not cause that.
std::unique_ptr<IInventory> Read(const std::string& json) { return InventoryStore().FromJson(json); }

// Compares text, not values, so key order and number format are part of the contract: a whole
// Duration keeps its decimal as 10.0, Health has none, and boosters of the same kind stay separate
// and in order.
TEST_F(InventoryTest, TheStoredFormRoundTripsByteForByte) {
  const char* cases[] = {
      R"({"Boosters":[]})",
      R"({"Boosters":[{"Data":{"Health":1,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"},{"Data":{"Duration":10.0,"BoosterName":2,"ChildType":"ShieldData"},"ChildType":"ShieldBooster"}]})",
      R"({"Boosters":[{"Data":{"Duration":0.1,"BoosterName":0,"ChildType":"HammerData"},"ChildType":"HammerBooster"},{"Data":{"Duration":12.75,"BoosterName":0,"ChildType":"HammerData"},"ChildType":"HammerBooster"},{"Data":{"Health":50,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"}]})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto inv = Read(text);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->ToJson(), text);
  }
}

TEST_F(InventoryTest, ReadingMatchesKeysByNameKeepsStoredValuesAndActivatesNothing) {
  // Keys in another order, an unknown key, a whole-number Duration: the values are what was stored.
  auto inv = Read(R"({"Extra":1,"Boosters":[
      {"ChildType":"MedKitBooster","Data":{"ChildType":"MedKitData","Health":7,"Note":"x"}},
      {"ChildType":"MedKitBooster","Data":{"BoosterName":1,"ChildType":"MedKitData","Health":3}},
      {"Data":{"ChildType":"ShieldData","Duration":4},"ChildType":"ShieldBooster"}]})");
  ASSERT_TRUE(inv);
  ASSERT_EQ(inv->BoosterCount(), 3);
  EXPECT_EQ(inv->Count(BoosterName::MedKit), 2);
  EXPECT_EQ(inv->Count(BoosterName::Shield), 1);
  // The cast is unchecked and relies on the first element having been read as a med kit, which the
  // counts above support.
  EXPECT_EQ(static_cast<const MedKitData*>(inv->BoosterAt(0)->Data())->Health, 7);
  EXPECT_EQ(inv->BoosterAt(0)->Data()->BoosterName, BoosterName::MedKit) << "a missing name is the class's own";
  EXPECT_FLOAT_EQ(inv->BoosterAt(2)->Duration(), 4.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(inv->BoosterAt(i)->IsActivated());
  // Saving normalises what was read: Extra and Note are gone, the keys are back in their fixed
  // order, the missing BoosterName is written as 1 and the Duration of 4 becomes 4.0.
  EXPECT_EQ(inv->ToJson(),
            R"({"Boosters":[{"Data":{"Health":7,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"},)"
            R"({"Data":{"Health":3,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"},)"
            R"({"Data":{"Duration":4.0,"BoosterName":2,"ChildType":"ShieldData"},"ChildType":"ShieldBooster"}]})");
}

// The four bad elements fail in different ways: an unknown booster class, an unknown data class,
// text where a number belongs, and two valid classes that do not belong together.
TEST_F(InventoryTest, AnElementThatCannotBeReadIsLoggedSkippedAndWrittenBack) {
  const std::string good = R"({"Data":{"Health":5,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"})";
  const std::string unknown = R"({"Data":{"Duration":3.0,"BoosterName":0,"ChildType":"HammerData"},"ChildType":"SwordBooster"})";
  const std::string badData = R"({"Data":{"Duration":3.0,"BoosterName":2,"ChildType":"Shieldata"},"ChildType":"ShieldBooster"})";
  const std::string badValue = R"({"Data":{"Health":"lots","BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"})";
  const std::string wrongPair = R"({"Data":{"Health":5,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"ShieldBooster"})";
  LogCapture log;
  // The good element stands second on purpose, so the saved order shows how readable and
  // unreadable ones are arranged.
  auto inv = Read(R"({"Boosters":[)" + unknown + "," + good + "," + badData + "," + badValue + "," + wrongPair + "]}");
  ASSERT_TRUE(inv);
  EXPECT_TRUE(log.Contains("Невозможно получить тип. (booster \"SwordBooster\")", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Невозможно получить тип. (data \"Shieldata\")", LogLevel::Error));
  ASSERT_EQ(inv->BoosterCount(), 1) << "only the readable booster is held, ticked, shown or used";
  // Two of the bad elements call themselves ShieldBooster, yet neither is counted.
  EXPECT_EQ(inv->Count(BoosterName::Shield), 0);
  // Readable boosters are written first, followed by the unreadable ones in their stored order
  // with their text unchanged. The good element therefore moves from second place to first.
  EXPECT_EQ(inv->ToJson(), R"({"Boosters":[)" + good + "," + unknown + "," + badData + "," + badValue + "," + wrongPair +
                               "]}")
      << "nothing is lost on the next save";
}

// Broken syntax, a list or number at the top and a Boosters that is not a list each give null and
// log an error, so a caller can tell them from an inventory that is merely empty.
TEST_F(InventoryTest, TextThatIsNoInventoryYieldsNoneSoTheHeroKeepsItAside) {
  for (const char* text : {"{broken", "[]", R"({"Boosters":"many"})", "7"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_FALSE(Read(text));
    EXPECT_FALSE(log.Errors().empty());
  }
  // A null list is the exception and reads as an empty inventory.
  auto none = Read(R"({"Boosters":null})");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->BoosterCount(), 0);
}

// The stored text carries only duration, name and class, so the skin, effect, rotation and
// animation time have to come from the shipped record while reading. Comparing pointers shows that
// the same assets are used; the duration of 2.5 is the stored one.
TEST_F(InventoryTest, ARestoredHammerTakesTheShippedLookAndKeepsItsStoredDuration) {
  auto shipped = InventoryStore::HammerPresentation();
  ASSERT_TRUE(shipped) << "a HammerData record must be findable in resources/Boosters";
  ASSERT_TRUE(shipped->WeaponSkin && shipped->AppearanceVfx);
  auto inv = Read(R"({"Boosters":[{"Data":{"Duration":2.5,"BoosterName":0,"ChildType":"HammerData"},"ChildType":"HammerBooster"}]})");
  ASSERT_TRUE(inv);
  const auto* hammer = dynamic_cast<const HammerData*>(inv->BoosterAt(0)->Data());
  ASSERT_TRUE(hammer);
  EXPECT_FLOAT_EQ(hammer->Duration, 2.5f);
  EXPECT_EQ(hammer->WeaponSkin.get(), shipped->WeaponSkin.get());
  EXPECT_EQ(hammer->AppearanceVfx.get(), shipped->AppearanceVfx.get());
  EXPECT_EQ(hammer->Rotation, shipped->Rotation);
  EXPECT_FLOAT_EQ(hammer->AnimTime, shipped->AnimTime);
}

// Four changes are announced in all: two additions, one Remove and one successful TakeOne. The
// second Remove and the two TakeOne calls that find nothing return false and leave the count
// alone.
TEST_F(InventoryTest, RemovalIsByIdentityAndCountsNeverGoNegative) {
  Inventory inv;
  int changes = 0;
  inv.Changed().Add([&] { ++changes; });
  auto data = std::make_shared<MedKitData>();
  data->Health = 10;
  auto first = inv.AddNew(BoosterName::MedKit, data);
  // Both boosters share one data object, so nothing but their own addresses tells them apart.
  auto second = inv.AddNew(BoosterName::MedKit, data);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(inv.Remove(second.get())) << "the very object, though both look alike";
  EXPECT_EQ(inv.BoosterAt(0), first);
  EXPECT_FALSE(inv.Remove(second.get()));
  EXPECT_TRUE(inv.TakeOne(BoosterName::MedKit));
  EXPECT_FALSE(inv.TakeOne(BoosterName::MedKit));
  EXPECT_FALSE(inv.TakeOne(BoosterName::Hammer));
  EXPECT_EQ(inv.Count(BoosterName::MedKit), 0);
  EXPECT_EQ(changes, 4) << "failed removals announce nothing";
  LogCapture log;
  // A record of the wrong kind and a null record are both refused with a null result, and nothing
  // is added.
  EXPECT_FALSE(inv.AddNew(BoosterName::Shield, data)) << "a shield takes no med-kit record";
  EXPECT_FALSE(inv.AddNew(BoosterName::Hammer, nullptr));
  EXPECT_EQ(inv.BoosterCount(), 0);
}

// TypeFromFullName needs the namespace and the exact case, while GetNameByType takes the bare
// class name. The loop ties Create to ClassName for every kind, which matters because the stored
// ChildType is used to find the class again.
TEST_F(InventoryTest, ClassNamesResolveExactly) {
  EXPECT_EQ(Booster::TypeFromFullName("Game.Boosters.ShieldBooster"), BoosterName::Shield);
  EXPECT_EQ(Booster::TypeFromFullName("Game.Boosters.MedKitBooster"), BoosterName::MedKit);
  EXPECT_FALSE(Booster::TypeFromFullName("Game.Boosters.shieldbooster"));
  EXPECT_FALSE(Booster::TypeFromFullName("ShieldBooster"));
  EXPECT_EQ(Booster::GetNameByType("HammerBooster"), BoosterName::Hammer);
  for (BoosterName k : kAllBoosterNames) EXPECT_EQ(Booster::Create(k)->ChildType(), Booster::ClassName(k));
}

// A table of 10 levels repeating from level 5, each with stages 1 and 2.
struct TenLevels : InGameValueConfig<int> {
  // Each value spells out its place as level * 100 + stage, so 702 can only come from level 7,
  // stage 2, and a wrong lookup shows which entry it hit.
  TenLevels() {
    RepeatFromLevel = 5;
    for (int l = 1; l <= 10; ++l) ValuesOnLevels.push_back({l, {{1, l * 100 + 1}, {2, l * 100 + 2}}});
  }
};

// Levels 5 to 10 form a cycle of six. Level 11 maps to 5 + (11 - 5) % 6 = 5, level 16 to 5 + 11 %
// 6 = 10 and level 100 to 5 + 95 % 6 = 10. Levels up to 10 map to themselves.
TEST(InGameValueConfigTest, LateLevelsRepeatCyclicallyAndMissingEntriesFailWithTheCallersMessage) {
  const TenLevels t;
  const struct {
    int level, mapped;
  } cases[] = {{1, 1}, {9, 9}, {10, 10}, {11, 5}, {15, 9}, {16, 10}, {17, 5}, {100, 10}};
  for (auto c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(GetCyclicValue(5, c.level, 10), c.mapped);
    EXPECT_EQ(t.Lookup(c.level, 2, "L{0}", "S{0}").Value, c.mapped * 100 + 2);
  }
  try {
    // Level 3 exists but stage 0 does not, so the stage message is thrown, with the stage number
    // in place of {0}. The line after this one is reached only if nothing was thrown.
    t.Lookup(3, 0, BoostersPriceConfig::LevelMessage, BoostersPriceConfig::StageMessage);
    ADD_FAILURE() << "stage 0 has no entry";
  } catch (const ConfigValueMissing& e) {
    EXPECT_STREQ(e.what(), "Для данного этапа 0 не задана цена для бустеров ");
  }
  TenLevels gap;
  // The cycle is computed from the number of entries, not from the highest level number. Nine
  // entries make it five long, so level 10 maps to 5 + (10 - 5) % 5 = 5, and the message names
  // that mapped level, not the one asked for.
  gap.ValuesOnLevels.erase(gap.ValuesOnLevels.begin() + 4);  // level 5: nine entries left
  try {
    gap.Lookup(10, 1, BoostersPriceConfig::LevelMessage, BoostersPriceConfig::StageMessage);
    ADD_FAILURE() << "with nine entries level 10 maps to the missing level 5";
  } catch (const ConfigValueMissing& e) {
    EXPECT_STREQ(e.what(), "Для данного уровня 5 не задана цена для бустеров ");
  }
}

// Checks the shipped asset itself, so an entry left out or priced at zero shows up here, with the
// trace naming level, stage and booster.
TEST_F(InventoryTest, TheShippedPriceTableCoversEveryFightStageOfEveryLevel) {
  auto prices = AssetDatabase::Load<BoostersPriceConfig>("BoostersPriceConfig");
  ASSERT_TRUE(prices);
  for (int level = 1; level <= 30; ++level)
    for (int stage = 1; stage <= 7; ++stage)
      for (BoosterName k : kAllBoosterNames) {
        SCOPED_TRACE(std::to_string(level) + "." + std::to_string(stage) + " " + BoosterNameText(k));
        const auto price = prices->PriceOf(k, level, stage);
        // A price may be absent, so this has to stop the test before the value is dereferenced.
        ASSERT_TRUE(price);
        EXPECT_GT(*price, 0);
      }
}

}  // namespace
}  // namespace kf
