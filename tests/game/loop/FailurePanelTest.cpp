// The failure panel in a level scene: which med-kit offer it shows, what the
// buttons pay and do, and that each death's handlers are the only ones attached.
#include "LoopFixture.h"
#include "core/GameEvents.h"
#include "core/StaticGameObserver.h"
#include "economy/IInventory.h"
#include "economy/PlayerProfile.h"
#include "services/NoAdvertising.h"
#include "platform/ui/Button.h"
#include "ui/FailureMedKitButton.h"
#include "player/TakeDamag.h"
#include "ui/SkipLevelUI.h"

namespace kf::test {
namespace {

// The hero's inventory as far as the panel reads it: a number of med kits.
struct MedKitInventory final : IInventory {
  int medKits = 0;
  int BoosterCount() const override { return 0; }
  void TickBooster(int, float) override {}
  void DeactivateActiveBoosters() override {}
  int Count(BoosterName n) const override { return n == BoosterName::MedKit ? medKits : 0; }
  bool TakeOne(BoosterName n) override {
    if (n != BoosterName::MedKit || medKits == 0) return false;
    --medKits;
    return true;
  }
  std::string ToJson() const override { return "{}"; }
};
struct MedKitStore final : IInventoryStore {
  std::unique_ptr<IInventory> FromJson(const std::string&) const override { return MakeEmpty(); }
  std::unique_ptr<IInventory> MakeEmpty() const override { return std::make_unique<MedKitInventory>(); }
};

class FailurePanelTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    services().Override<IInventoryStore>(&store);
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
  FailureMedKitButton* medKit() { return panel->MedKitButton(); }

  MedKitInventory& inventory() { return *static_cast<MedKitInventory*>(hero->Inventory()); }

  MedKitStore store;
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
    inventory().medKits = c.medKits;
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
  EXPECT_EQ(root().advertising().rewardedRequests(), 2);
}

TEST_F(FailurePanelTest, AnOwnedMedKitIsTakenAndPaysForTheContinue) {
  inventory().medKits = 1;
  Die();
  EXPECT_FALSE(Shown(medKit()->GetBoosterForAdsBtn.get()));
  EXPECT_FALSE(Shown(medKit()->GetBoosterForSoftBtn.get()));
  medKit()->Button->Press();
  EXPECT_EQ(inventory().medKits, 0);
  EXPECT_FALSE(panel->shown());
  EXPECT_FALSE(hero->IsDead);
}

}  // namespace
}  // namespace kf::test
