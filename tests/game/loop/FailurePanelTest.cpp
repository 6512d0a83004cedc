// The failure panel in a level scene: which med-kit offer it shows, what the
// buttons pay and do, and that each death's handlers are the only ones attached.
#include "LoopFixture.h"
#include "core/GameEvents.h"
#include "core/StaticGameObserver.h"
#include "economy/BoosterData.h"
#include "economy/IBoosterButton.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/ui/Button.h"
#include "player/TakeDamag.h"
#include "services/AdLoadingPanel.h"
#include "ui/SkipLevelUI.h"

namespace kf::test {
namespace {

class FailurePanelTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    BuildLevel(R"(,{"name":"Failure","template":"FailurePanel"})");
    panel = SkipLevelUI::Instance;
    ASSERT_TRUE(panel);
    engine->StepFrames(1);
    LoadStage(3);
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 300));
  }
  // The hero dies; the panel opens 2 s of real time later.
  void Die() {
    hero->StopInvulnerability();  // the blink after a continue would shield it
    hero->TakeDamage(100000);
    ASSERT_TRUE(hero->IsDead);
    ASSERT_TRUE(StepUntil([&] { return panel->shown(); }, 200));
  }
  bool Shown(Button* b) { return b && b->gameObject().activeInHierarchy(); }
  IBoosterButton* medKit() { return panel->MedKitButton(); }

  // The hero's real inventory with exactly `n` med kits of the shipped kind.
  void SetMedKits(int n) {
    IInventory& inv = *hero->Inventory();
    while (inv.TakeOne(BoosterName::MedKit)) {
    }
    for (int i = 0; i < n; ++i) ASSERT_TRUE(inv.AddNew(BoosterName::MedKit, AssetDatabase::Load<MedKitData>("MedKit")));
  }
  int MedKits() { return hero->Inventory()->Count(BoosterName::MedKit); }

  SkipLevelUI* panel = nullptr;
};

TEST_F(FailurePanelTest, TheOfferDependsOnTheInventoryAndTheCoins) {
  struct Case {
    const char* name;
    int medKits, coins;
    bool ads, soft;
  } cases[] = {{"owned", 1, 0, false, false}, {"poor", 0, 10, true, false}, {"rich", 0, 500, false, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetMedKits(c.medKits);
    handler->PlayerProfile()->SetSoftCoins(c.coins);
    panel->ShowPanel();
    EXPECT_TRUE(Shown(medKit()->MainButton()));
    EXPECT_EQ(Shown(medKit()->AdsButton()), c.ads);
    EXPECT_EQ(Shown(medKit()->SoftButton()), c.soft);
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
  const int price = medKit()->Price();
  ASSERT_LT(price, 120);
  medKit()->SoftButton()->Press();
  EXPECT_EQ(handler->PlayerProfile()->SoftCoins(), 120 - price);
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

// Hits that reach the body after the death (a burst still in flight, the developer key) must not
// die again: one death is one failure, one set of handlers and one step down of the difficulty.
TEST_F(FailurePanelTest, HitsOnTheDeadBodyGiveOneFailureAndOneStepDown) {
  DifficultyRepository::Instance->SetCurrentDifficultyConfig(4);
  hero->StopInvulnerability();
  hero->takeDamag->AddDamag(100000);
  ASSERT_TRUE(hero->IsDead);
  for (int i = 0; i < 5; ++i) {
    hero->takeDamag->AddDamag(20);
    engine->StepFrames(3);
  }
  EXPECT_EQ(hero->LoseCountHP, 1);
  ASSERT_TRUE(StepUntil([&] { return panel->shown(); }, 200));
  engine->StepFrames(150);  // a second failure would have opened the panel again by now
  EXPECT_EQ(panel->closeActionCount(), 2u) << "the panel's own hide, then one lose handler";
  EXPECT_EQ(panel->skipActionCount(), 1u);
  panel->ClosePanelButton()->Press();
  engine->StepFrames(2);
  EXPECT_EQ(DifficultyRepository::Instance->CurrentDifficultyConfig(),
            4 - DifficultyRepository::Instance->stepDownDifficulty());
  EXPECT_EQ(level->CurrStageNumber(), 0);
}

TEST_F(FailurePanelTest, WithoutAMedKitOrAnAdvertisementNothingContinues) {
  root().adMediation().SetOutcome(AdOutcome::NoFill);
  handler->PlayerProfile()->SetSoftCoins(0);
  Die();
  medKit()->MainButton()->Press();  // nothing owned: no free continue
  EXPECT_TRUE(panel->shown());
  EXPECT_TRUE(hero->IsDead);
  AdLoadingPanel* ads = AdLoadingPanel::Instance;
  ASSERT_TRUE(ads);
  EXPECT_FALSE(ads->noticeShown());
  medKit()->AdsButton()->Press();  // no advertisement available: the panel stays
  EXPECT_TRUE(panel->shown());
  EXPECT_TRUE(hero->IsDead);
  EXPECT_TRUE(ads->noticeShown()) << "the tap is answered: no video right now";
  EXPECT_TRUE(Shown(medKit()->AdsButton())) << "and the button can be tried again";
  engine->StepFrames(static_cast<int>(AdLoadingPanel::NoticeSeconds * 60) + 2);
  EXPECT_FALSE(ads->noticeShown()) << "the notice goes by itself, in real time while the panel holds play";
  panel->SkipLevelButton()->Press();
  EXPECT_TRUE(panel->shown()) << "no advertisement to skip with: the player can still close";
  EXPECT_TRUE(ads->noticeShown());
  EXPECT_EQ(level->CurrStageNumber(), 3);
  // Both requests reached the advertising, found nothing to show and said so.
  EXPECT_EQ(root().adMediation().shows(AdType::RewardedVideo), 0);
  int unavailable = 0;
  for (const auto& e : root().adMediation().loggedEvents())
    if (e.name == "video_ads_available") {
      EXPECT_EQ(std::get<std::string>(*e.params.Find("result")), "not_available");
      ++unavailable;
    }
  EXPECT_EQ(unavailable, 2);
}

TEST_F(FailurePanelTest, AnOwnedMedKitIsTakenAndPaysForTheContinue) {
  SetMedKits(1);
  Die();
  EXPECT_FALSE(Shown(medKit()->AdsButton()));
  EXPECT_FALSE(Shown(medKit()->SoftButton()));
  medKit()->MainButton()->Press();
  EXPECT_EQ(MedKits(), 0);
  EXPECT_FALSE(panel->shown());
  EXPECT_FALSE(hero->IsDead);
}

}  // namespace
}  // namespace kf::test
