// The shipped level scenes: the player opens the skin shop from the menu with
// real taps, buys a hero skin for coins on its cell, and the next level starts
// with the hero wearing it.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "InputScenarios.h"
#include "QuietServices.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameFile.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "economy/PlayerProfile.h"
#include "platform/log/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "player/Player.h"
#include "services/IAnalytics.h"
#include "skins/AfterSkinRewardUI.h"
#include "ui/HeroSkinUI.h"
#include "ui/MenuUI.h"
#include "ui/SkinShopUI.h"

namespace kf {
namespace {

class ShopPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<IAnalytics>(&analytics);
    // Taps reach the interface through its event system.
    ASSERT_TRUE(engine->AddModule(std::make_unique<UiModule>()));
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    // Not the very first launch: the privacy consent was given, the menu shows its skins button.
    Prefs::SetBool(MenuUI::FirstLaunchKey, false);
    Prefs::SetInt("gdpr_accepted", 1);
  }
  void WaitForMenu() {
    ASSERT_TRUE(engine->StepUntil([&] { return GameHandler::Singleton && MenuUI::Instance && LoadingScreen::IsShown; },
                                  400));
    Step(2);
  }
  // A finger on the middle of an interface object, lifted two frames later.
  void Tap(GameObject& go) {
    const glm::vec2 p = go.GetComponent<RectTransform>()->screenCenter();
    test::PointerDown(p);
    Step(2);
    test::PointerUp(p);
    Step(2);
  }
  std::string HeroBody() {
    auto* hero = GameHandler::Singleton->Player()->GetComponent<Player>();
    auto* body = dynamic_cast<SkinnedMeshRenderer*>(hero->meshRenderer.get());
    return body && body->sharedMesh ? body->sharedMesh->assetName() : "";
  }

  test::QuietAnalytics analytics;
};

TEST_F(ShopPlayTest, AHeroSkinBoughtForCoinsInTheSkinShopIsWornInTheNextLevel) {
  LogCapture log;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("LVL$City$1"));
  WaitForMenu();
  PlayerProfile* profile = GameHandler::Singleton->Profile();
  profile->SetSoftCoins(650);

  SkinShopUI* shop = SkinShopUI::Instance;
  ASSERT_TRUE(shop);
  Tap(shop->_openButtons[0]->gameObject());
  ASSERT_TRUE(shop->shown()) << "the SKINS button opens the skin shop";
  Step(30);  // it pops in

  HeroSkinUI* ronin = nullptr;
  for (auto& c : shop->heroSkinsUI)
    if (c && c->CellSkin()->Name == "Ronin") ronin = c.get();
  ASSERT_TRUE(ronin && ronin->buyButton->gameObject().activeInHierarchy());
  Tap(ronin->buyButton->gameObject());  // through the page's swipe and tap area
  EXPECT_EQ(profile->SoftCoins(), 150) << "paid once";
  EXPECT_EQ(Prefs::GetString("CurrChSkin"), "Ronin");
  EXPECT_TRUE(ronin->selected());
  EXPECT_EQ(HeroBody(), "Hero_Ronin") << "worn at once";
  ASSERT_TRUE(AfterSkinRewardUI::Instance->PanelShown());
  EXPECT_EQ(AfterSkinRewardUI::Instance->headerText->text, "NEW HERO UNLOCK");
  Tap(AfterSkinRewardUI::Instance->_continueButton->gameObject());
  EXPECT_FALSE(AfterSkinRewardUI::Instance->PanelShown());
  Tap(shop->_closeButton->gameObject());
  EXPECT_FALSE(shop->shown());

  MenuUI::Instance->Play();
  ASSERT_TRUE(engine->StepUntil([&] { return GameHandler::Singleton->Level()->CurrentStage(); }, 20));
  // The level is won as after its boss: the controller stores the next level, the handler moves on.
  ASSERT_TRUE(FileSystem::SaveFile(GameFile{2, 0}));
  GameHandler::Singleton->LevelPassedWithDelay(0);
  ASSERT_TRUE(engine->StepUntil([&] { return engine->scenes().active().name() == "LVL$City$2"; }, 400));
  WaitForMenu();
  MenuUI::Instance->Play();
  ASSERT_TRUE(engine->StepUntil([&] { return GameHandler::Singleton->Level()->CurrentStage(); }, 20));
  EXPECT_EQ(HeroBody(), "Hero_Ronin") << "the next level starts in the bought skin";
  EXPECT_EQ(GameHandler::Singleton->Profile()->SoftCoins(), 150);
  EXPECT_EQ(log.Errors(), "");
}

}  // namespace
}  // namespace kf
