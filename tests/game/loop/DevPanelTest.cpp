// The developer panel of a level scene: nothing of it without --dev; with it,
// boosters, damage, the next level and the difficulty index.
#include "LoopFixture.h"
#include "core/Dev.h"
#include "core/StaticGameObserver.h"
#include "economy/IBooster.h"
#include "economy/IInventory.h"
#include "platform/ui/DevPanels.h"

namespace kf::test {
namespace {

class DevPanelTest : public LoopTest {
 protected:
  void Build(bool dev) {
    // The option is set before BuildLevel, so the panel already finds it when the scene comes up.
    EngineOptions o = engine->options();
    o.dev = dev;
    engine->SetOptions(o);
    BuildLevel();  // its GameServices hold the panel
    Step();
    // Inactive objects are included, because without dev the panel exists but is switched off.
    panel = FindObjectOfType<Dev>(true);
    ASSERT_TRUE(panel);
  }
  static bool Listed() {
    for (const auto& p : DevPanels::All())
      if (p.name == "Level tools") return true;
    return false;
  }
  Dev* panel = nullptr;
};

TEST_F(DevPanelTest, WithoutDevTheObjectIsOffAndTheButtonsDoNothing) {
  Build(false);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(Listed());
  const int health = hero->Health();
  // The handlers are called directly on the inactive object, so they have to refuse by themselves.
  panel->OnClick_AddHammer();
  panel->OnClick_TakeDamage();
  EXPECT_EQ(hero->Inventory()->BoosterCount(), 0);
  EXPECT_EQ(hero->Health(), health);
}

TEST_F(DevPanelTest, WithDevItAddsBoostersHurtsAndShowsTheDifficulty) {
  Build(true);
  EXPECT_TRUE(Listed());
  panel->OnClick_AddHammer();
  panel->OnClick_AddMedKit();
  panel->OnClick_AddMedKit();
  panel->OnClick_AddShield();
  IInventory& inv = *hero->Inventory();
  EXPECT_EQ(inv.Count(BoosterName::Hammer), 1);
  EXPECT_EQ(inv.Count(BoosterName::MedKit), 2);
  EXPECT_EQ(inv.Count(BoosterName::Shield), 1);
  // Index 0 is the hammer because it was added first.
  EXPECT_EQ(inv.BoosterAt(0)->ChildType(), "HammerBooster");
  hero->SetHealth(100);
  panel->OnClick_TakeDamage();
  // One click takes 25 from the 100 set above.
  EXPECT_EQ(hero->Health(), 75);
  EXPECT_EQ(panel->DifficultyText(), std::to_string(DifficultyRepository::Instance->CurrentDifficultyConfig()));
  // No frame is stepped before the next check, so the text has to follow the repository at once.
  DifficultyRepository::Instance->SetCurrentDifficultyConfig(4);
  EXPECT_EQ(panel->DifficultyText(), "4") << "0-based, as the repository counts";
}

TEST_F(DevPanelTest, NextLevelCountsTheLevelAsFinishedAndSkipped) {
  Build(true);
  LoadStage(3);
  bool skipped = false;
  level->LevelComplete.Add([&](bool skip) { skipped = skip; });
  panel->OnClick_NextLevel();
  EXPECT_TRUE(skipped);
  // Starts at -1, so the 0 expected below can only come from the loaded progress.
  int savedLevel = 0, savedStage = -1;
  StaticGameObserver::LoadStartProgress(savedLevel, savedStage);
  // Skipping from stage 3 of level 1 saves level 2 from its stage 0, as finishing the level would.
  EXPECT_EQ(savedLevel, 2);
  EXPECT_EQ(savedStage, 0);
}

}  // namespace
}  // namespace kf::test
