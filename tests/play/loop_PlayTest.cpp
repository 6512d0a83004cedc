// The playable loop on the real scenes, headless and scripted exactly as
// `kestrel-fall --headless --script tests/play/loop_*.script --state-out` runs it:
// the menu, Play, the start elevator, drags to the end elevator, the ride out
// and the next stage; and a death that ends in giving the level up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ScriptedGame.h"
#include "core/BaseLevel.h"
#include "core/EndElevator.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/input/InputScript.h"
#include "platform/storage/Files.h"
#include "GameScenarios.h"
#include "app/GameRoot.h"
#include "player/Player.h"
#include "ui/MenuUI.h"
#include "ui/SkipLevelUI.h"

namespace kf {
namespace {

// Both tests follow one pattern: a script drives the game while a callback looks at it as the run
// goes on. What holds only for a moment is latched into a local there, and the settled end state
// is read from the snapshot after Run returns.
class LoopPlayTest : public test::ScriptedGameTest {
 protected:
  void SetUp() override { StartGame(); }
};

TEST_F(LoopPlayTest, MenuPlayRideUpFlyToTheEndRideOutAndTheNextStageLoads) {
  bool menuSeen = false, roseInStage2 = false, released = false, rodeOut = false;
  int stageWhenRideEnded = -1;
  Ref<EndElevator> end;
  Run("loop_ride.script", [&](long long frame) {
    // Sampled ahead of the guard below, so this check needs neither a stage nor a hero.
    if (frame == 90) menuSeen = MenuUI::Instance && MenuUI::Instance->inMenu();
    BaseLevel* level = Level();
    Stage* stage = level ? level->CurrentStage() : nullptr;
    // The callback can run while no level, stage or hero exists, and the lines below dereference
    // all three.
    if (!stage || !Hero()) return;
    auto* start = stage->gameObject().transform().Find("Elevators/Start")->gameObject().GetComponent<StartElevator>();
    // A hero standing on the main floor has y near 0.9, so a y under 0.5 during the entry means he
    // is still below it.
    if (level->CurrStageNumber() == 2 && start && start->entryRunning() && Hero()->transform().position().y < 0.5f)
      roseInStage2 = true;
    if (level->CurrStageNumber() == 2 && start && start->heroReleased()) released = true;
    // Taken once, while the number is 2, and kept: the stage number has already moved to 3 when
    // the ride ends, so looking it up then could not rely on that number.
    if (!end && level->CurrStageNumber() == 2) end = stage->gameObject().transform().Find("Elevators/End")->gameObject().GetComponent<EndElevator>();
    // Started but no longer animating means the ride is over, not still to come; rodeOut keeps the
    // position check and the stage number to the first such frame.
    if (end && end->started() && !end->animating() && !rodeOut) {
      rodeOut = true;
      stageWhenRideEnded = level->CurrStageNumber();
      EXPECT_GT(Hero()->transform().position().y, 7.0f) << "lifted out with the car";
    }
  });
  EXPECT_TRUE(menuSeen) << "the scene opens in the level menu";
  EXPECT_TRUE(roseInStage2) << "the hero starts stage 2 on the sunk elevator floor";
  EXPECT_TRUE(released);
  EXPECT_TRUE(rodeOut) << "the drag carried the hero into the end elevator";
  EXPECT_EQ(stageWhenRideEnded, 3) << "stage 2 counted as finished";

  const auto s = Snapshot();
  EXPECT_EQ(s["scene"], "LVL$City$1");
  EXPECT_EQ(s["stage"], 3);
  EXPECT_EQ(s["saveFile"]["CurrentStage"], 3);
  ASSERT_TRUE(Level() && Level()->CurrentStage());
  // The reference reads as null once its elevator is destroyed, and the callback cannot refill it
  // because the stage is no longer 2.
  EXPECT_FALSE(end) << "the next stage replaced the finished one";
  EXPECT_LT(Hero()->transform().position().x, -5.0f) << "back at a start elevator";
}

TEST_F(LoopPlayTest, ADeathAndCloseRestartTheLevelWithFullHealthAndEasierEnemies) {
  bool panelSeen = false;
  int difficultyBefore = -1;
  Run("loop_die.script", [&](long long frame) {
    // Latched, since the panel is closed again by the end of the run.
    if (SkipLevelUI::Instance && SkipLevelUI::Instance->shown()) panelSeen = true;
    // The frame is tied to the script's timing: it must fall before the death has eased the
    // difficulty.
    if (frame == 300) difficultyBefore = Snapshot()["difficulty"]["index"];
  });
  EXPECT_TRUE(panelSeen) << "the failure panel opened after the death";
  EXPECT_FALSE(SkipLevelUI::Instance->shown());
  const auto s = Snapshot();
  EXPECT_EQ(s["stage"], 0);
  EXPECT_EQ(s["saveFile"]["CurrentStage"], 0);
  EXPECT_EQ(s["hero"]["health"], Hero()->MaxHealth());
  EXPECT_EQ(s["hero"]["dead"], false);
  // Fails if frame 300 was never sampled (still -1), and also at index 0, which leaves no lower
  // index to drop to.
  ASSERT_GE(difficultyBefore, 1);
  EXPECT_LT(s["difficulty"]["index"].get<int>(), difficultyBefore);
}

}  // namespace
}  // namespace kf
