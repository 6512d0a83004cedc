// The new-skin screen on its own (the shipped screen and after-reward panel, the
// real hero, a level run set by the test): the bar stage by stage, keeping a
// skin for an advertisement or losing it, and the offer sequence with its reset
// over a scripted run of levels.
#include "SkinsFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "skins/AfterSkinRewardUI.h"
#include "skins/ISkinService.h"
#include "skins/NewSkinUI.h"

namespace kf::test {
namespace {

// The tests stand in for the level run: they set a level and stage, let the screen open, and close
// it by keeping, losing or continuing. The outcome is then followed through the skin's flags, the
// stored data, the hero's model, the reports and the count of next-stage loads. Advertisements are
// scripted, and the reward panel is the shipped one.
class NewSkinScreenTest : public SkinsTest {
 protected:
  void SetUp() override {
    SkinsTest::SetUp();
    services().Override<ILevelRun>(&run);
    services().Override<IAdPanel>(&ads);
    services().Override<IAnalytics>(&reports);
    Author("H0", true, "Kestrel");
    Author("H1", false, "Knight");
    Author("H2", false, "Wizard");
    Author("W0", true, "Katana");
    Author("W1", false, "Axe");
    Author("W2", false, "Trident");
    // The rows are level, stage and skin: each skin is due at the stage named and fills its bar on
    // the way there. H1 is offered over stages 1 to 3 of level 1, W1 over stages 4 to 6.
    ASSERT_TRUE(MakeRepository({"H0", "W0"}, {{1, 3, "H1"}, {1, 6, "W1"}, {2, 3, "H2"}, {2, 6, "W2"}}));
    hero = SpawnHero(Vec3(0, 1, 0));
    ASSERT_TRUE(hero);
    Instantiate(*AssetDatabase::Load<Template>("NewSkinScreen"));
    Instantiate(*AssetDatabase::Load<Template>("SkinRewardPanel"));
    screen = NewSkinUI::Instance;
    panel = AfterSkinRewardUI::Instance;
    ASSERT_TRUE(screen && panel);
    Step(2);
  }
  // The stage-complete screen's step: a stage was finished, the new-skin screen opens if a skin is due.
  void FinishStage(int level, int stageNumber) {
    run.level = level;
    run.stage = stageNumber;
    // The animation has to be armed before the screen is shown, or the bar stands at its new value
    // from the start.
    screen->ArmProgressAnimation();
    screen->ShowWithDelayIfSkin(0);
    Step(40);  // the bar's half-second animation
  }
  std::string Percent() const { return screen->progressTexts[0]->text; }
  // A dash stands for no skin on offer, so a comparison with a name fails readably instead of
  // reading through a null pointer.
  std::string Offered() const { return screen->CurrentSkin() ? screen->CurrentSkin()->Name : "-"; }
  bool AvailableView() const { return screen->skinAvailablePanel->activeSelf(); }
  // An empty string covers both a renderer of another kind and a missing mesh.
  std::string BodyModel() const {
    auto* smr = dynamic_cast<SkinnedMeshRenderer*>(hero->meshRenderer.get());
    return smr && smr->sharedMesh ? smr->sharedMesh->assetName() : "";
  }
  std::string Weapon() const {
    return hero->SwordSlot->childCount() ? hero->SwordSlot->GetChild(0)->gameObject().name : "";
  }

  FakeLevelRun run;
  ScriptedAds ads;
  SkinReports reports;
  Player* hero = nullptr;
  NewSkinUI* screen = nullptr;
  AfterSkinRewardUI* panel = nullptr;
};

TEST_F(NewSkinScreenTest, TheBarGrowsStageByStageFromThePreviousValue) {
  struct Case {
    int stage;
    const char* percent;
    bool available;
  };
  for (const Case& c : {Case{1, "33%", false}, Case{2, "67%", false}, Case{3, "100%", true}}) {
    run.level = 1;
    run.stage = c.stage;
    screen->ArmProgressAnimation();
    screen->ShowWithDelayIfSkin(0);
    Step(2);
    ASSERT_TRUE(screen->Shown()) << c.stage;
    EXPECT_TRUE(run.paused);
    EXPECT_EQ(Offered(), "H1");
    // H1's bar has three stages, so the targets are one third, two thirds and 1. After two frames
    // the value must lie strictly between the last target and this one.
    const float target = static_cast<float>(c.stage) / 3.0f;
    EXPECT_GT(screen->progress(), target - 1.0f / 3.0f) << "animating from the last stage's value";
    EXPECT_LT(screen->progress(), target);
    Step(40);
    EXPECT_NEAR(screen->progress(), target, 1e-5f);
    EXPECT_EQ(Percent(), c.percent);
    EXPECT_NEAR(screen->progressImages[0]->fillAmount, target, 1e-5f);
    // The lock picture is the bar's complement: at stage 1 the bar is a third full and the lock
    // still covers two thirds.
    EXPECT_NEAR(screen->lockSkinImage->fillAmount, 1.0f - target, 1e-5f);
    EXPECT_EQ(AvailableView(), c.available) << c.stage;
    EXPECT_EQ(screen->headersText[0]->text, "NEW HERO");
    // Both ways of going on are used, the button before the skin is ready and the handler itself
    // afterwards. Either must unpause and load one stage, which gives the three loads counted
    // below.
    if (!c.available) screen->_continueButton->Press();
    else screen->OnContinue();
    EXPECT_FALSE(screen->Shown());
    EXPECT_FALSE(run.paused);
  }
  EXPECT_EQ(run.nextStageLoads, 3) << "every way of closing goes on with the next stage";

  // Shown again on the same stage, without a finished stage in between: no animation.
  screen->ShowWithDelayIfSkin(0);
  Step(1);
  // One frame is too short for the animation, so a value of 1 already shows that the bar did not
  // start again from two thirds.
  EXPECT_NEAR(screen->progress(), 1.0f, 1e-5f);
}

TEST_F(NewSkinScreenTest, LosingItIsOfferedOnlyAfterTwoSecondsAndSkipsTheSkin) {
  FinishStage(1, 3);
  ASSERT_TRUE(AvailableView());
  EXPECT_FALSE(screen->loseItButton->gameObject().activeSelf());
  // FinishStage has already run 40 frames. At 60 a second, 100 frames are about 1.7 seconds and
  // the 25 that follow make about 2.1, one on each side of the two-second delay.
  Step(60);  // 100 frames since the view opened
  EXPECT_FALSE(screen->loseItButton->gameObject().activeSelf()) << "not yet at 1.7 seconds";
  Step(25);
  ASSERT_TRUE(screen->loseItButton->gameObject().activeSelf()) << "shown at 2.1 seconds";
  screen->loseItButton->Press();
  EXPECT_TRUE(Find("H1")->Skipped);
  EXPECT_FALSE(Find("H1")->Available);
  // The skip has to be in the stored data as well as on the skin, or it would be forgotten at the
  // next start.
  EXPECT_NE(Prefs::GetString("skinsdata").find(R"({"Name":"H1","Available":false,"Skipped":true)"), std::string::npos);
  EXPECT_FALSE(screen->Shown());
  EXPECT_EQ(run.nextStageLoads, 1);
  EXPECT_TRUE(ads.placements.empty());
}

TEST_F(NewSkinScreenTest, KeepingAHeroSkinForAnAdvertisementUnlocksAndDressesTheHero) {
  EXPECT_EQ(BodyModel(), "Hero_Kestrel") << "the default skin at start";
  FinishStage(1, 3);
  screen->_getSkinBtn->Press();
  EXPECT_EQ(ads.placements, (std::vector<std::string>{"RewardAds_BattlePassSkin"}));
  Skin* h1 = Find("H1");
  EXPECT_TRUE(h1->Available);
  EXPECT_FALSE(h1->Skipped);
  EXPECT_NE(Prefs::GetString("skinsdata").find(R"({"Name":"H1","Available":true)"), std::string::npos);
  // The new skin is appended to those owned from the start, and every name is followed by a comma,
  // the last one too.
  EXPECT_EQ(Prefs::GetString("Skins"), "H0,W0,H1,");
  EXPECT_EQ(Prefs::GetString("CurrChSkin"), "H1");
  EXPECT_EQ(BodyModel(), "Hero_Knight");
  ASSERT_EQ(reports.rewards.size(), 1u);
  EXPECT_EQ(reports.rewards[0].level, 1);
  EXPECT_EQ(reports.rewards[0].stage, 3);
  EXPECT_EQ(reports.rewards[0].heroSkin, h1->Id);
  // A report has a field for each kind of skin, and the kind that was not won stays 0.
  EXPECT_EQ(reports.rewards[0].weaponSkin, 0);
  EXPECT_FALSE(screen->Shown());
  EXPECT_EQ(run.nextStageLoads, 1);
  EXPECT_GE(ads.hides, 1);

  // The after-reward panel shows the hero in the new skin with the current weapon, over the interface.
  ASSERT_TRUE(panel->PanelShown());
  EXPECT_EQ(panel->headerText->text, "NEW HERO UNLOCK");
  EXPECT_EQ(panel->heroRender->sharedMesh->assetName(), "Hero_Knight");
  EXPECT_TRUE(panel->rewardCamera->isActiveAndEnabled());
  Step(2);
  ASSERT_EQ(panel->weaponSlot->childCount(), 1);
  EXPECT_EQ(panel->weaponSlot->GetChild(0)->gameObject().name, "Weapon_Katana(Clone)");
  int hidden = 0;
  // The callback is added before the button is pressed, because hiding the panel raises the event
  // during that press.
  panel->OnPanelHidden().Add([&] { ++hidden; });
  panel->_continueButton->Press();
  EXPECT_FALSE(panel->PanelShown());
  EXPECT_FALSE(panel->rewardCamera->isActiveAndEnabled());
  EXPECT_EQ(hidden, 1);
}

TEST_F(NewSkinScreenTest, KeepingAWeaponPutsItAndItsSwingEffectInTheHerosHand) {
  FinishStage(1, 6);
  EXPECT_EQ(screen->headersText[0]->text, "NEW WEAPON");
  screen->_getSkinBtn->Press();
  EXPECT_EQ(Prefs::GetString("CurrWSkin"), "W1");
  EXPECT_EQ(reports.rewards.at(0).heroSkin, 0);
  EXPECT_EQ(reports.rewards.at(0).weaponSkin, Find("W1")->Id);
  EXPECT_EQ(panel->headerText->text, "NEW WEAPON UNLOCK");
  Step(4);
  EXPECT_EQ(Weapon(), "Weapon_Axe(Clone)");
  ASSERT_TRUE(panel->weaponSlot->childCount() > 0);
  // The weapon's effect is looked for in the slot's last child, behind the weapon itself.
  Transform* glow = panel->weaponSlot->GetChild(panel->weaponSlot->childCount() - 1)->Find("Glow");
  ASSERT_TRUE(glow);
  // Passing true includes inactive renderers, so a part of the glow that is switched off now is
  // still checked for the right order.
  for (Renderer* r : glow->gameObject().GetComponentsInChildren<Renderer>(true)) EXPECT_EQ(r->sortingOrder, 15);
}

TEST_F(NewSkinScreenTest, ADismissedOrMissingAdvertisementUnlocksNothing) {
  FinishStage(1, 3);
  // The two outcomes run on the same open screen. A missing advertisement must leave it usable, or
  // the second press would have nothing to act on.
  ads.outcome = ScriptedAds::Outcome::Unavailable;
  screen->_getSkinBtn->Press();
  EXPECT_TRUE(screen->Shown()) << "no advertisement to offer: the screen stays as it was";
  EXPECT_EQ(run.nextStageLoads, 0);

  ads.outcome = ScriptedAds::Outcome::Dismiss;
  screen->_getSkinBtn->Press();
  EXPECT_FALSE(Find("H1")->Available);
  // A dismissed advertisement is not the same as losing the skin: the screen closes and the run
  // goes on, but no skip is recorded.
  EXPECT_FALSE(Find("H1")->Skipped);
  EXPECT_FALSE(Prefs::HasKey("Skins"));
  EXPECT_FALSE(screen->Shown());
  EXPECT_FALSE(panel->PanelShown());
  EXPECT_EQ(run.nextStageLoads, 1);
  EXPECT_EQ(ads.hides, 1);
}

TEST_F(NewSkinScreenTest, PastTheLastOfferStageTheScreenNeverShows) {
  // The run is paused by hand, so the check below can tell that the game was unpaused and not
  // simply never paused.
  run.paused = true;
  // The last row of level 1 is stage 6, so stage 7 has no skin to work towards.
  FinishStage(1, 7);
  EXPECT_FALSE(screen->Shown());
  EXPECT_FALSE(run.paused) << "the game only unpauses";
  EXPECT_EQ(run.nextStageLoads, 0);
}

TEST_F(NewSkinScreenTest, TheOfferSequenceAndItsResetOverARunOfLevels) {
  // The assertion makes sure the skin is really ready before it is declined, since OnLoseIt is
  // called directly and not through its delayed button.
  auto decline = [&] {
    ASSERT_TRUE(AvailableView());
    screen->OnLoseIt();
  };
  // Level 1: the hero skin is declined, the weapon kept.
  FinishStage(1, 2);
  EXPECT_EQ(Offered(), "H1");
  EXPECT_FALSE(AvailableView());
  screen->OnContinue();
  FinishStage(1, 3);
  decline();
  for (int stage : {4, 5}) {
    FinishStage(1, stage);
    EXPECT_EQ(Offered(), "W1") << stage;
    screen->OnContinue();
  }
  FinishStage(1, 6);
  screen->_getSkinBtn->Press();
  // The reward panel opened by keeping the weapon is closed before the next stage is played.
  panel->HidePanel();
  EXPECT_TRUE(Find("W1")->Available);

  // Level 2: both offers declined; the second is the last skin of the sequence not unlocked,
  // so every skipped one comes round again, this one included.
  FinishStage(2, 3);
  EXPECT_EQ(Offered(), "H2");
  decline();
  // W2 is still neither unlocked nor skipped at this point, so the sequence has an offer left and
  // the skips stay.
  EXPECT_TRUE(Find("H1")->Skipped && Find("H2")->Skipped) << "H2 was not the last: no reset yet";
  FinishStage(2, 6);
  EXPECT_EQ(Offered(), "W2");
  decline();
  // W1 is not in the list because it was unlocked at level 1; the reset concerns the three skins
  // that were declined.
  for (const char* n : {"H1", "H2", "W2"}) EXPECT_FALSE(Find(n)->Skipped) << n;
  EXPECT_EQ(Prefs::GetString("skinsdata").find(R"("Skipped":true)"), std::string::npos) << "and stored so";

  // Level 3 has no rows: stage 3 offers the first skin of the sequence again.
  FinishStage(3, 3);
  EXPECT_EQ(Offered(), "H1");
  EXPECT_TRUE(AvailableView());
}

TEST_F(NewSkinScreenTest, TakingTheLastSkinOfACycleClearsTheOthersSkipsAndKeepsItUnlocked) {
  for (const char* n : {"H1", "H2", "W1"}) {
    // The flag is set on the skin in memory and then written to the stored data, so both agree
    // before the cycle ends. This leaves W2 as the one skin not yet decided.
    Find(n)->Skipped = true;
    repository->AddOrUpdateSkinData(*Find(n));
  }
  FinishStage(2, 6);
  ASSERT_EQ(Offered(), "W2");
  screen->_getSkinBtn->Press();
  EXPECT_TRUE(Find("W2")->Available);
  // Unlocking the last skin ends the cycle just as declining it does, so the three skipped skins
  // can be offered again.
  for (const char* n : {"H1", "H2", "W1"}) EXPECT_FALSE(Find(n)->Skipped) << n;
  EXPECT_FALSE(Find("W2")->Skipped);
}

}  // namespace
}  // namespace kf::test
