// The shipped level scenes with the shipped skin catalogue: finished stages
// fill the bar of the new-skin screen, the skin is kept for a rewarded
// advertisement, and the next level starts with the hero wearing it. The
// stage-complete screen is a stand-in that leads on as the real one does: to
// the new-skin screen when a skin is due, else to the next stage or level.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "InputScenarios.h"
#include "QuietServices.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/Stage.h"
#include "core/TimeControll.h"
#include "platform/log/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "skins/AfterSkinRewardUI.h"
#include "skins/NewSkinUI.h"
#include "skins/SkinRepository.h"
#include "ui/IStageCompleteScreen.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

struct RewardingAds final : IAdPanel {
  std::vector<std::string> placements;
  void ShowRewarded(const std::string& placement, std::function<void()> reward, std::function<void()>) override {
    placements.push_back(placement);
    if (reward) reward();
  }
  void ShowInterstitial(const std::string&) override {}
  void HidePanel() override {}
};

struct LevelStarts final : test::QuietAnalytics {
  std::vector<LevelStartReport> starts;
  void ReportLevelStart(const LevelStartReport& r) override { starts.push_back(r); }
};

struct StageCompleteStandIn final : IStageCompleteScreen {
  int shown = 0;
  void ShowStageComplete() override { ++shown; }
};

class SkinsPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAdPanel>(&ads);
    services().Override<IStageCompleteScreen>(&stageComplete);
    services().Override<IAnalytics>(&analytics);
    ASSERT_TRUE(engine->scenes().LoadBuildList());
  }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  std::string SceneName() { return engine->scenes().active().name(); }
  void WaitForStage() {
    ASSERT_TRUE(engine->StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentStage(); }, 10));
  }
  std::string StageName() { return Level()->CurrentStage()->gameObject().name; }
  // Finishes the current stage as the hero does at the end elevator, then presses the
  // stage-complete screen's continue: on to the new-skin screen when a skin is due.
  void FinishStage() {
    const int shownBefore = stageComplete.shown;
    Level()->StageFinish(false);
    const int s = Level()->CurrStageNumber();
    if (s == 1) return;  // the opening stage goes straight on
    ASSERT_EQ(stageComplete.shown, shownBefore + 1);
    INewSkinScreen* screen = NewSkinUI::Instance;
    ASSERT_TRUE(screen);
    if (!screen->IsNewSkin() || s > screen->LastOfferStage()) {
      if (s < static_cast<int>(Level()->GetStages().size())) Level()->LoadNextStage(0);
      else GameHandler::Singleton->LevelPassedWithDelay(0);
      return;
    }
    screen->ShowWithDelayIfSkin(0);
    ASSERT_TRUE(engine->StepUntil([&] { return screen->Shown(); }, 5));
    Step(40);  // the bar animates for half a second
  }
  std::string HeroBody() {
    auto* hero = GameHandler::Singleton->Player()->GetComponent<Player>();
    auto* body = dynamic_cast<SkinnedMeshRenderer*>(hero->meshRenderer.get());
    return body && body->sharedMesh ? body->sharedMesh->assetName() : "";
  }
  bool WaitForStageNamed(const std::string& name) {
    return engine->StepUntil([&] { return Level()->CurrentStage() && StageName() == name; }, 200);
  }

  RewardingAds ads;
  StageCompleteStandIn stageComplete;
  LevelStarts analytics;
};

TEST_F(SkinsPlayTest, FinishedStagesFillTheBarAndAKeptSkinIsWornFromTheNextLevelOn) {
  LogCapture log;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("LVL$City$1"));
  WaitForStage();
  EXPECT_EQ(HeroBody(), "Hero_Kestrel") << "a first launch wears the default skin";

  FinishStage();  // the opening stage
  ASSERT_TRUE(WaitForStageNamed("Location 2(Clone)"));
  FinishStage();  // stage number 2 of 3: two thirds of the way to the first offer
  NewSkinUI* screen = NewSkinUI::Instance;
  ASSERT_TRUE(screen->Shown());
  EXPECT_TRUE(Pause::IsPause) << "the screen pauses the game";
  EXPECT_EQ(screen->CurrentSkin()->Name, "Ronin");
  EXPECT_EQ(screen->progressTexts[0]->text, "67%");
  screen->_continueButton->Press();
  EXPECT_FALSE(Pause::IsPause);
  ASSERT_TRUE(WaitForStageNamed("Location 3(Clone)"));

  FinishStage();  // stage number 3: the bar is full
  ASSERT_TRUE(screen->Shown());
  EXPECT_EQ(screen->progressTexts[0]->text, "100%");
  ASSERT_TRUE(screen->skinAvailablePanel->activeSelf());
  screen->_getSkinBtn->Press();
  EXPECT_EQ(ads.placements, (std::vector<std::string>{"RewardAds_BattlePassSkin"}));
  EXPECT_TRUE(SkinRepository::Instance->FindSkin("Ronin")->Available);
  EXPECT_EQ(Prefs::GetString("CurrChSkin"), "Ronin");
  EXPECT_EQ(Prefs::GetString("Skins"), "Kestrel,Katana,Ronin,");
  EXPECT_EQ(HeroBody(), "Hero_Ronin") << "worn at once";
  ASSERT_TRUE(AfterSkinRewardUI::Instance && AfterSkinRewardUI::Instance->PanelShown());
  EXPECT_EQ(AfterSkinRewardUI::Instance->headerText->text, "NEW HERO UNLOCK");
  ASSERT_TRUE(WaitForStageNamed("Location 4(Clone)")) << "the game goes on behind the panel";
  ASSERT_TRUE(engine->StepUntil([&] { return !analytics.starts.empty() && analytics.starts.back().stage == 3; }, 200));
  EXPECT_EQ(analytics.starts.back().heroSkin, SkinRepository::Instance->FindSkin("Ronin")->Id)
      << "the start elevator reports the skin the hero now wears";
  EXPECT_EQ(analytics.starts.back().weaponSkin, SkinRepository::Instance->FindSkin("Katana")->Id);
  AfterSkinRewardUI::Instance->_continueButton->Press();
  EXPECT_FALSE(AfterSkinRewardUI::Instance->PanelShown());

  // The rest of the level (the weapon offer at stage 6 is passed by), then the next level's scene.
  const int floors[] = {1, 2, 3, 4, 14, 13, 15, 16};  // level 1's floors, as its scene lists them
  for (int stage = 4; stage <= 7; ++stage) {
    FinishStage();
    if (screen->Shown()) screen->OnContinue();
    ASSERT_TRUE(WaitForStageNamed("Location " + std::to_string(floors[stage]) + "(Clone)")) << stage;
  }
  FinishStage();  // the boss stage
  ASSERT_TRUE(engine->StepUntil([&] { return SceneName() == "LVL$City$2"; }, 200));
  WaitForStage();
  EXPECT_EQ(HeroBody(), "Hero_Ronin") << "the next level starts in the kept skin";
  EXPECT_EQ(log.Errors(), "");
}

}  // namespace
}  // namespace kf
