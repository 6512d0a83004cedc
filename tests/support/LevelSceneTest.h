#pragma once
// The real level scenes with their interface, headless, for play tests that
// press the menu's buttons: the build list is loaded, the loading screen counts
// as shown, and the player agreed to the privacy terms on an earlier start, so
// no consent window takes the taps and drags.
#include <gtest/gtest.h>

#include <memory>

#include "GameTest.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "core/StaticGameObserver.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/UiModule.h"
#include "player/Player.h"
#include "ui/MenuUI.h"

namespace kf::test {

class LevelSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->AddModule(std::make_unique<UiModule>()));
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    LoadingScreen::IsShown = true;
    Prefs::SetInt("gdpr_accepted", 1);
  }
  // The level of the scene being played, or null between scenes.
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  // The hero's controller, or null before the level spawns him.
  Player* Hero() {
    auto* gh = GameHandler::Singleton;
    return gh && gh->Player() ? gh->Player()->GetComponent<Player>() : nullptr;
  }
  // The saved game stands at `stage` of level 1; the start scene forwards there and the menu's
  // Play starts it. Returns once the stage is loaded (the hero still rides the start elevator).
  void PlayFromMenu(int stage) {
    StaticGameObserver::SaveProgress(1, stage);
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
    ASSERT_TRUE(StepUntil([&] { return Level() && MenuUI::Instance; }, 200));
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(StepUntil([&] { return Level()->CurrentStage() != nullptr; }, 20));
  }
  // Steps until the current stage's start elevator hands the hero over.
  void WaitForTheRide() {
    auto* start = Level()->CurrentStage()->gameObject().transform().Find("Elevators/Start")->gameObject()
                      .GetComponent<StartElevator>();
    ASSERT_TRUE(start);
    ASSERT_TRUE(StepUntil([&] { return start->heroReleased(); }, 600));
  }
};

}  // namespace kf::test
