/*
 * Drives pausing, the loading screen and a repeated player death through scenes built by the
 * shared fixture, advancing frames by hand with Step and reading the state back. Pause and the
 * loading screen keep static state, so a test that pauses also resumes, and the loading test
 * builds its scene twice to see what the first pass leaves behind.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"

namespace kf {
namespace {

using PauseAndLoadingTest = test::FlowTest;

TEST_F(PauseAndLoadingTest, PauseStopsAutomaticPhysicsAndLeavesTheTimeScale) {
  engine->time().timeScale = 0.5f;
  Pause::SetPause();
  EXPECT_TRUE(Pause::IsPause);
  EXPECT_FALSE(engine->time().autoSimulation);
  EXPECT_FLOAT_EQ(engine->time().timeScale, 0.5f);
  Pause::OffPause();
  EXPECT_FALSE(Pause::IsPause);
  EXPECT_TRUE(engine->time().autoSimulation);
}

TEST_F(PauseAndLoadingTest, NextStageAndNextLevelWaitWhileTheGameIsPaused) {
  BuildLevel();
  Step();
  level->StartGame();
  Stage* first = level->CurrentStage();
  Pause::SetPause();
  level->SetCurrStageNumber(1);
  level->LoadNextStage(0.5f);
  Step(120);
  EXPECT_EQ(level->CurrentStage(), first);
  Pause::OffPause();
  // Two frames after resuming are enough, so the 0.5 delay is not counted anew from the resume.
  Step(2);
  EXPECT_NE(level->CurrentStage(), first);

  Pause::SetPause();
  handler->LevelPassedWithDelay(0);
  Step(10);
  EXPECT_FALSE(engine->scenes().loadPending());
  Pause::OffPause();
  // The capture must exist before the load is carried out, because the requested scene is read
  // only from the log.
  LogCapture log;
  Step(2);
  EXPECT_TRUE(log.Contains("scene \"LVL$City$2\""));
}

TEST_F(PauseAndLoadingTest, LoadingScreenShowsOncePerRun) {
  for (int run = 0; run < 2; ++run) {
    engine->scenes().ResetActive("LVL$City$1");
    GameObject* go = Create("Loading");
    GameObject* panel = scene().CreateObject("Panel", &go->transform());
    auto* ls = go->AddComponent<LoadingScreen>();
    ls->LoadingScreenDuration = 1.5f;
    ls->LoadingScreenPanel = Ref<GameObject>(panel);
    int shown = 0;
    ls->OnShown.Add([&] { ++shown; });
    Step();  // Start runs in the first frame
    if (run == 0) {
      EXPECT_EQ(shown, 0);
      EXPECT_TRUE(panel->activeSelf());
      // At 60 frames a second, 1.5 seconds are 90 frames, so 95 leave a small margin.
      Step(95);
    }
    EXPECT_EQ(shown, 1) << run;  // a later scene of the same run: at once
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(LoadingScreen::IsShown);
    EXPECT_EQ(LoadingScreen::Instance, ls);
  }
}

TEST_F(PauseAndLoadingTest, ASecondDeathGetsItsOwnFailureAndTheLatestButtons) {
  Save(1, 2);
  BuildLevel();
  Step();
  level->StartGame();
  handler->PlayerDead();
  FailedLevel* first = handler->CurrentFailedLevel();
  Step(130);
  // Cleared so that the assertion below proves the second failure installed its own callback.
  services.failureClose = nullptr;
  handler->PlayerDead();
  EXPECT_NE(handler->CurrentFailedLevel(), first);
  Step(130);
  ASSERT_TRUE(services.failureClose);
  services.failureClose();
  // Only the latest failure leaves the queue; the first stays inert (its blackout came and went).
  ASSERT_EQ(handler->EventHandler()->events().size(), 1u);
  EXPECT_EQ(handler->EventHandler()->events()[0].get(), first);
  EXPECT_EQ(Saved(), (GameFile{1, 0}));
}

}  // namespace
}  // namespace kf
