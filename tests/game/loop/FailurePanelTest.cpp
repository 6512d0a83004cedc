// The failure panel in a level scene: which med-kit offer it shows, what the
// buttons pay and do, and that each death's handlers are the only ones attached.
#include "LoopFixture.h"
#include "core/GameEvents.h"
#include "core/StaticGameObserver.h"
#include "economy/PlayerProfile.h"
#include "platform/ui/Button.h"
#include "ui/FailureMedKitButton.h"
#include "ui/SkipLevelUI.h"

namespace kf::test {
namespace {

class FailurePanelTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    SkipLevelUI::Links::ResetAll();
    BuildLevel(R"(,{"name":"Failure","template":"FailurePanel"})");
    panel = SkipLevelUI::Instance;
    ASSERT_TRUE(panel);
    engine->StepFrames(1);
    LoadStage(3);
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  }
  void TearDown() override {
    SkipLevelUI::Links::ResetAll();
    LoopTest::TearDown();
  }
  // The hero dies; the panel opens 2 s of real time later.
  void Die() {
    hero->StopInvulnerability();  // the blink after a continue would shield it
    hero->TakeDamage(100000);
    ASSERT_TRUE(hero->IsDead);
    ASSERT_TRUE(StepUntil([&] { return panel->shown(); }, 200));
  }
  bool Shown(Button* b) { return b && b->gameObject().activeInHierarchy(); }
  FailureMedKitButton* medKit() { return panel->MedKitButton(); }

  SkipLevelUI* panel = nullptr;
  int medKits = 0;
};

TEST_F(FailurePanelTest, TheOfferDependsOnTheInventoryAndTheCoins) {
  SkipLevelUI::Links::medKitCount = [this] { return medKits; };
  struct Case {
    const char* name;
    int medKits, coins;
    bool ads, soft;
  } cases[] = {{"owned", 1, 0, false, false}, {"poor", 0, 10, true, false}, {"rich", 0, 500, false, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    medKits = c.medKits;
    handler->PlayerProfile()->SetSoftCoins(c.coins);
    panel->ShowPanel();
    EXPECT_TRUE(Shown(medKit()->Button.get()));
    EXPECT_EQ(Shown(medKit()->GetBoosterForAdsBtn.get()), c.ads);
    EXPECT_EQ(Shown(medKit()->GetBoosterForSoftBtn.get()), c.soft);
    EXPECT_TRUE(Shown(panel->ClosePanelButton()));
    panel->HidePanel();
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(Shown(panel->ClosePanelButton()));
  }
}

TEST_F(FailurePanelTest, ButtonsCarryOnlyTheLatestDeathsHandlers) {
  // First death: continue by paying coins.
  handler->PlayerProfile()->SetSoftCoins(120);
  Die();
  EXPECT_EQ(panel->closeActionCount(), 2u) << "the panel's own hide, then the lose handler";
  EXPECT_EQ(panel->skipActionCount(), 1u);
  medKit()->GetBoosterForSoftBtn->Press();
  EXPECT_EQ(handler->PlayerProfile()->SoftCoins(), 70);
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(panel->closeActionCount(), 0u) << "hiding drops every handler";
  EXPECT_FALSE(hero->IsDead) << "revived on the spot";
  EXPECT_EQ(level->CurrStageNumber(), 3);
  engine->StepFrames(5);

  // Second death in the same stage: give up with Close.
  DifficultyRepository::Instance->SetCurrentDifficultyConfig(4);
  Die();
  EXPECT_EQ(panel->closeActionCount(), 2u) << "the first death's handlers are gone";
  EXPECT_EQ(panel->skipActionCount(), 1u);
  panel->ClosePanelButton()->Press();
  engine->StepFrames(2);
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(level->CurrStageNumber(), 0) << "the level restarts at stage 0";
  EXPECT_EQ(hero->Health(), hero->MaxHealth());
  EXPECT_EQ(DifficultyRepository::Instance->CurrentDifficultyConfig(),
            4 - DifficultyRepository::Instance->stepDownDifficulty());
  int savedLevel = 0, savedStage = -1;
  StaticGameObserver::LoadStartProgress(savedLevel, savedStage);
  EXPECT_EQ(savedStage, 0);
}

TEST_F(FailurePanelTest, WithoutAMedKitOrAnAdvertisementNothingContinues) {
  handler->PlayerProfile()->SetSoftCoins(0);
  Die();
  medKit()->Button->Press();  // nothing owned: no free continue
  EXPECT_TRUE(panel->shown());
  EXPECT_TRUE(hero->IsDead);
  medKit()->GetBoosterForAdsBtn->Press();  // no advertisement available: the panel stays
  EXPECT_TRUE(panel->shown());
  EXPECT_TRUE(hero->IsDead);
  panel->SkipLevelButton()->Press();
  EXPECT_TRUE(panel->shown()) << "no advertisement to skip with: the player can still close";
  EXPECT_EQ(level->CurrStageNumber(), 3);
  auto* services = FindObjectOfType<LoopServices>();
  ASSERT_TRUE(services);
  EXPECT_EQ(services->rewardedRequests(), 2);
}

TEST_F(FailurePanelTest, AnOwnedMedKitIsTakenAndPaysForTheContinue) {
  medKits = 1;
  SkipLevelUI::Links::medKitCount = [this] { return medKits; };
  SkipLevelUI::Links::takeMedKit = [this] {
    if (medKits == 0) return false;
    --medKits;
    return true;
  };
  Die();
  EXPECT_FALSE(Shown(medKit()->GetBoosterForAdsBtn.get()));
  EXPECT_FALSE(Shown(medKit()->GetBoosterForSoftBtn.get()));
  medKit()->Button->Press();
  EXPECT_EQ(medKits, 0);
  EXPECT_FALSE(panel->shown());
  EXPECT_FALSE(hero->IsDead);
}

}  // namespace
}  // namespace kf::test
