/*
 * Drives a level through finishing, skipping, losing and continuing, and checks the save, reports,
 * advertisements and difficulty changes that follow. Most tests write a save and perhaps the
 * health, build the level, take one Step and call StartGame, which loads the saved stage. Saved
 * stage numbers count from 0, so stage 3 is played in Location 4. Steps are frames, 60 to the
 * second, so waiting times appear as step counts. The last test covers the boss's fade-out.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "enemies/Enemy.h"
#include "InputScenarios.h"
#include "platform/assets/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

class LevelFlowTest : public test::FlowTest {
 protected:
  void PressKey(const std::string& key) { test::PressKey(*engine, key); }
  // Finishes the live stage by walking the hero to its end elevator.
  void FinishStage() {
    WalkToEnd();
    Step();
  }
  // Gives -1 when no stage is live, so a comparison with a real location fails instead of reading
  // a null stage.
  int LoadedLocation() { return level->CurrentStage() ? StageIndexOf(level->CurrentStage()) : -1; }
};

TEST_F(LevelFlowTest, PlayingALevelSavesAfterEveryStageAndTheLastPointsAtTheNextLevel) {
  BuildLevel("LVL$City$1", 1);
  Step();
  level->StartGame();
  ASSERT_EQ(LoadedLocation(), 1);

  // The opening stage: no screen, no report, no difficulty change; the next stage 1.5 s later.
  FinishStage();
  EXPECT_EQ(Saved(), (GameFile{1, 1}));
  EXPECT_TRUE(services.reports.empty());
  EXPECT_EQ(services.difficultyUps, 0);
  EXPECT_EQ(services.completionScreens, 0);
  EXPECT_EQ(services.interstitials.size(), 1u);
  // 80 frames are about 1.3 s, too short for the delay; 20 more make about 1.7 s, which is past
  // it. The stage number has already moved on at the finish, while the stage itself follows later.
  Step(80);
  EXPECT_EQ(level->CurrStageNumber(), 1);
  Step(20);
  ASSERT_EQ(LoadedLocation(), 2);
  EXPECT_NEAR(hero()->transform().position().x, 0, 1e-4);  // placed at the start elevator

  // With index 1 the finish saves stage 2 and the screen then loads Location 3, hence index + 1
  // for the save and index + 2 for the location.
  for (int index = 1; index <= 6; ++index) {
    FinishStage();
    EXPECT_EQ(Saved(), (GameFile{1, index + 1})) << index;
    Step();  // the default completion screen leads on to the next stage
    ASSERT_EQ(LoadedLocation(), index + 2) << index;
  }
  // Boss stage: next to the elevator with the boss alive nothing happens.
  ASSERT_TRUE(level->Boss());
  EXPECT_EQ(level->Boss()->transform().parent(), &level->CurrentStage()->transform());
  FinishStage();
  Step(5);
  EXPECT_EQ(level->CurrStageNumber(), 7);
  EXPECT_EQ(Saved(), (GameFile{1, 7}));
  // The boss dies: the stage finishes at once.
  level->Boss()->GetComponent<Enemy>()->TakeDamage(1);
  Step();
  EXPECT_EQ(Saved(), (GameFile{2, 0}));
  EXPECT_EQ(Prefs::GetString("PrevLvlBosses"), "BossA");
  EXPECT_EQ(Prefs::GetInt("PrevStageLevelIdx", -1), 0);
  EXPECT_EQ(services.Results(),
            (std::vector<std::string>{"win@1", "win@2", "win@3", "win@4", "win@5", "win@6", "win@7"}));
  EXPECT_EQ(services.reports.back().level, 1);
  EXPECT_EQ(services.reports.back().location, 8);
  EXPECT_EQ(services.difficultyUps, 7);
  // All eight stages asked for an interstitial, while the opening one adds neither a report nor a
  // difficulty step, which leaves seven of each.
  EXPECT_EQ(services.interstitials.size(), 8u);
  // The completion screen then leaves for the next level's scene.
  LogCapture log;
  Step(2);
  EXPECT_TRUE(log.Contains("scene \"LVL$City$2\"")) << log.Errors();
}

TEST_F(LevelFlowTest, ReenteringASceneLoadsTheSavedStageAndKeepsTheHealth) {
  Save(1, 3);
  // Written before the hero exists. He reads the same key, so he starts with 2 and not with his
  // full 100.
  Prefs::SetInt("CurrHP", 2);
  BuildLevel();
  Step();
  level->StartGame();
  EXPECT_EQ(LoadedLocation(), 4);
  EXPECT_EQ(fakeHero()->Health(), 2);
}

TEST_F(LevelFlowTest, AHeroLeftDeadStartsTheLevelAgainFromStageZero) {
  Save(1, 5);
  Prefs::SetInt("CurrHP", 0);
  BuildLevel();
  // StartGame is not called here: building the level is enough to move the save from stage 5 back
  // to 0 and refill the health.
  EXPECT_EQ(Saved(), (GameFile{1, 0}));
  EXPECT_EQ(level->CurrStageNumber(), 0);
  EXPECT_EQ(fakeHero()->Health(), fakeHero()->MaxHealth());
}

TEST_F(LevelFlowTest, SkippingTheStageBeforeTheLastReportsASkipOnly) {
  Save(1, 6);
  Prefs::SetInt("CurrHP", 1);
  BuildLevel();
  Step();
  level->StartGame();
  // A value of -1 would mean that the event never fired; the flag is stored as 0 or 1, so 1 stands
  // for a skip.
  int completeSkip = -1;
  level->StageComplete.Add([&](bool skip) { completeSkip = skip; });
  handler->SkipStage();
  EXPECT_EQ(completeSkip, 1);
  EXPECT_EQ(level->CurrStageNumber(), 7);
  EXPECT_EQ(Saved(), (GameFile{1, 7}));
  EXPECT_EQ(services.Results(), (std::vector<std::string>{"lose_skip@6"}));
  EXPECT_TRUE(services.interstitials.empty());
  EXPECT_EQ(services.difficultyUps, 0);
  EXPECT_EQ(fakeHero()->Health(), handler->Config().HealthAfterSkipStage);
}

TEST_F(LevelFlowTest, SkippingTheLastStageCompletesTheLevel) {
  Save(1, 7);
  BuildLevel();
  Step();
  level->StartGame();
  int levelSkip = -1;
  level->LevelComplete.Add([&](bool skip) { levelSkip = skip; });
  PressKey("A");  // the developer shortcut is SkipStage
  // The skip flag has to reach LevelComplete too, as it reaches StageComplete for an earlier
  // stage.
  EXPECT_EQ(levelSkip, 1);
  EXPECT_EQ(Saved(), (GameFile{2, 0}));
  EXPECT_EQ(services.Results(), (std::vector<std::string>{"lose_skip@7"}));
  EXPECT_TRUE(services.interstitials.empty());
}

TEST_F(LevelFlowTest, KeyDFinishesTheLevelAsSkippedFromAnyStage) {
  Save(1, 2);
  BuildLevel();
  Step();
  level->StartGame();
  // Key A skips one stage, while D ends the whole level: stage 2 of level 1 becomes stage 0 of
  // level 2 in one press. No stage is reported, but the boss is still recorded as met.
  PressKey("D");
  EXPECT_EQ(Saved(), (GameFile{2, 0}));
  EXPECT_TRUE(services.reports.empty());
  EXPECT_TRUE(services.interstitials.empty());
  EXPECT_EQ(services.difficultyUps, 0);
  EXPECT_EQ(Prefs::GetString("PrevLvlBosses"), "BossA");
}

TEST_F(LevelFlowTest, LosingRestartsTheLevelAtStageZeroWithFullHealth) {
  Save(1, 4);
  Prefs::SetInt("CurrHP", 1);
  BuildLevel();
  Step();
  level->StartGame();
  handler->PlayerDead();
  Step(60);  // one second: no panel yet
  EXPECT_FALSE(services.failureClose);
  engine->time().timeScale = 0.1f;  // the panel waits for real time, whatever the time scale
  // At a time scale of 0.1 these 70 frames are about 1.2 s of real time but only 0.12 s of game
  // time. Together with the 60 before they make 130, the wait other tests use for the failure
  // panel.
  Step(70);
  ASSERT_TRUE(services.failureClose);
  // The death alone sends no report. The choice made on the panel settles whether the stage counts
  // as lost, skipped or continued.
  services.failureClose();
  EXPECT_EQ(services.Results(), (std::vector<std::string>{"lose_lose@4"}));
  EXPECT_EQ(services.difficultyDowns, 1);
  EXPECT_EQ(Saved(), (GameFile{1, 0}));
  EXPECT_EQ(level->CurrStageNumber(), 0);
  EXPECT_EQ(LoadedLocation(), 1);
  EXPECT_EQ(fakeHero()->Health(), fakeHero()->MaxHealth());
  EXPECT_TRUE(handler->EventHandler()->events().empty());
}

TEST_F(LevelFlowTest, LosingOnTheOpeningStageSendsNoReport) {
  BuildLevel();
  Step();
  level->StartGame();
  handler->PlayerDead();
  Step(130);
  ASSERT_TRUE(services.failureClose);
  services.failureClose();
  // The opening stage stays out of the reports even when it is lost, but the difficulty still
  // steps down.
  EXPECT_TRUE(services.reports.empty());
  EXPECT_EQ(services.difficultyDowns, 1);
  EXPECT_EQ(Saved(), (GameFile{1, 0}));
}

TEST_F(LevelFlowTest, SkipAfterDeathWatchesAnAdvertisementOrLoses) {
  Save(1, 3);
  BuildLevel();
  Step();
  level->StartGame();
  handler->PlayerDead();
  Step(130);
  ASSERT_TRUE(services.failureSkip);
  // The advertisement double answers at once, so the save and the report are in place as soon as
  // this returns.
  services.failureSkip();
  EXPECT_EQ(services.rewardedAsked, (std::vector<std::string>{"RewardAds_SkipLevel"}));
  EXPECT_EQ(Saved(), (GameFile{1, 4}));
  EXPECT_EQ(services.Results(), (std::vector<std::string>{"lose_skip@3"}));

  // A second death; this time the advertisement is declined: that is a loss.
  services.rewardedWatched = false;
  // Cleared so that the check after the wait sees the action of the second death and not that of
  // the first.
  services.failureSkip = nullptr;
  Step();
  handler->PlayerDead();
  Step(130);
  ASSERT_TRUE(services.failureSkip);
  services.failureSkip();
  // The skip had led to stage 4, so the loss is reported there and the save falls back to stage 0.
  EXPECT_EQ(Saved(), (GameFile{1, 0}));
  EXPECT_EQ(services.Results().back(), "lose_lose@4");
}

TEST_F(LevelFlowTest, ContinueKeepsTheStageAndTheQueueLosesTheFailure) {
  Save(1, 2);
  BuildLevel();
  Step();
  level->StartGame();
  // Kept to compare addresses later: continuing must leave the same stage object live, not load
  // the stage again.
  Stage* before = level->CurrentStage();
  handler->PlayerDead();
  Step(130);
  handler->ContinueStage(false);
  EXPECT_EQ(level->CurrentStage(), before);
  EXPECT_EQ(services.Results(), (std::vector<std::string>{"lose_continue@2"}));
  EXPECT_TRUE(handler->EventHandler()->events().empty());
  EXPECT_EQ(Saved(), (GameFile{1, 2}));
}

// Broken dialogue data must not hold the two scripted stages for ever: their scenes play without the talk.
// What points into the stage (the tutorial's hands, the arrows to enemies) hides while
// the stage is covered: from a death until the player continues, closes or skips, from a
// finished stage until the next one is loaded, and while paused.
TEST_F(LevelFlowTest, TheStageIsCoveredFromADeathOrAFinishUntilPlayGoesOn) {
  Save(1, 2);
  BuildLevel();
  Step();
  level->StartGame();
  Step();
  EXPECT_FALSE(handler->IsStageCovered());
  handler->SetPaused(true);
  EXPECT_TRUE(handler->IsStageCovered());
  handler->SetPaused(false);
  EXPECT_FALSE(handler->IsStageCovered());

  Stage* before = level->CurrentStage();
  FinishStage();
  EXPECT_TRUE(handler->IsStageCovered()) << "the stage-complete screen";
  // During the change CurrentStage() may be null or still the finished stage, so the wait rules
  // out both.
  ASSERT_TRUE(StepUntil([&] { return level->CurrentStage() && level->CurrentStage() != before; }, 200));
  EXPECT_FALSE(handler->IsStageCovered()) << "the next stage is played";

  // A skip leads on to the next stage, a close to the level again: each uncovers once it is loaded.
  struct Leave {
    const char* how;
    std::function<void()> act;
  };
  // The entries run one after another on the same level. Continue stays on stage 3, skip leads to
  // stage 4 and close returns to stage 0. The lambdas look the action up when they are called, so
  // they use the one set by the latest death.
  const std::vector<Leave> leaves = {
      {"continue", [&] { handler->ContinueStage(false); }},
      {"skip", [&] { services.failureSkip(); }},
      {"close", [&] { services.failureClose(); }},
  };
  for (const Leave& leave : leaves) {
    SCOPED_TRACE(leave.how);
    // Emptied for each round; otherwise the wait below would end at once on an action left from
    // the round before.
    services.failureSkip = services.failureClose = nullptr;
    handler->PlayerDead();
    EXPECT_TRUE(handler->IsStageCovered()) << "the death's blackout";
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(services.failureClose); }, 200));
    EXPECT_TRUE(handler->IsStageCovered()) << "the failure panel";
    leave.act();
    EXPECT_TRUE(StepUntil([&] { return !handler->IsStageCovered(); }, 200));
    EXPECT_TRUE(level->CurrentStage());
  }

}

TEST_F(LevelFlowTest, WithoutDialogueDataTheOpeningWalksIntoTheEndElevatorAndTheBossStageStartsTheFight) {
  services.dialogues = false;
  BuildLevel();
  Step();
  LogCapture log;
  level->StartGame();
  EXPECT_TRUE(log.Contains("no dialogue for stage 1", LogLevel::Error)) << log.Errors();
  Step(60);  // the dialogue's delay: nobody moves yet
  EXPECT_NEAR(hero()->transform().position().x, 0, 1e-4);
  // The test does not move the hero: the stage itself walks him to the elevator at x = 20. The 600
  // frames are an upper limit of ten seconds, not an expected time.
  ASSERT_TRUE(engine->StepUntil([&] { return level->CurrStageNumber() == 1; }, 600));
  EXPECT_EQ(Saved(), (GameFile{1, 1}));
  EXPECT_TRUE(services.reports.empty());
  EXPECT_EQ(services.dialoguesStarted, 0);

  // The second half starts over at the boss stage. The save must be written before the level is
  // built and started, since that is where the stage number comes from.
  Save(1, 7);
  engine->scenes().ResetActive();
  BuildLevel();
  Step();
  level->StartGame();
  auto* boss = level->Boss()->GetComponent<Enemy>();
  Step(60);
  EXPECT_FALSE(boss->attackTarget.IsAttack());
  // The fight begins by itself after the same delay, within at most four more seconds.
  ASSERT_TRUE(engine->StepUntil([&] { return boss->attackTarget.IsAttack(); }, 240));
  EXPECT_FALSE(fakeHero()->controlled);
  EXPECT_NEAR(hero()->transform().position().x, 0, 1e-4);  // the hero is free, not walked anywhere
}

TEST_F(LevelFlowTest, EvenLevelsMirrorOnlyTheOpeningStage) {
  BuildLevel("LVL$City$2", 1);
  // The save has to name the level of this scene before StartGame, which would otherwise leave for
  // the scene of the saved level.
  Save(2, 0);
  Step();
  level->StartGame();
  EXPECT_TRUE(level->cameraMirrored());
  // Setting the number by hand gets past the opening stage without finishing it, so the next load
  // is the first stage that must not be mirrored.
  level->SetCurrStageNumber(1);
  level->LoadNextStage(0);
  Step(2);
  EXPECT_FALSE(level->cameraMirrored());
}

TEST_F(LevelFlowTest, OddLevelsNeverMirror) {
  Save(3, 0);
  BuildLevel("LVL$Industrial$3", 1);
  Step();
  level->StartGame();
  EXPECT_FALSE(level->cameraMirrored());
}

TEST_F(LevelFlowTest, StartGameForwardsToTheSavedLevelsScene) {
  Save(2, 3);
  BuildLevel("LVL$City$1");
  Step();
  LogCapture log;
  level->StartGame();
  // No stage is built in a scene that is about to be left; the change of scene itself shows one
  // Step later.
  EXPECT_FALSE(level->CurrentStage());
  Step();
  EXPECT_TRUE(log.Contains("scene \"LVL$City$2\"")) << log.Errors();
}

TEST_F(LevelFlowTest, PreviousBossesKeepTheLastThree) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {{"A,B,C", "B,C,BossA"}, {"A", "A,BossA"}, {"", "BossA"}, {"A,B", "A,B,BossA"}};
  // A new name goes to the back and the oldest falls off the front: A,B,C and BossA would be four,
  // so A goes. A,B still has room and keeps both.
  for (auto& c : cases) {
    Prefs::SetString("PrevLvlBosses", c.before);
    Save(1, 7);
    BuildLevel();
    // Finishing works without StartGame here, because the saved stage 7 already makes this the end
    // of the level.
    level->StageFinish(false);
    EXPECT_EQ(Prefs::GetString("PrevLvlBosses"), c.after) << c.before;
    engine->scenes().ResetActive();
  }
}

TEST_F(LevelFlowTest, StageIconsDescribeStagesOneToSeven) {
  Save(1, 3);
  BuildLevel();
  // The opening stage has no icon, so icon i stands for stage i + 1 and icon 6 for the boss stage
  // 7.
  auto icons = level->GetStageIconParams();
  ASSERT_EQ(icons.size(), 7u);
  EXPECT_TRUE(icons[0].Completed);  // stage 1
  EXPECT_TRUE(icons[1].Completed);  // stage 2
  EXPECT_TRUE(icons[2].Current);    // stage 3
  EXPECT_FALSE(icons[3].Completed || icons[3].Current);
  EXPECT_TRUE(icons[6].Boss);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(icons[i].Boss);
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

using BossFadeTest = test::FlowTest;

TEST_F(BossFadeTest, TheBossFadesOutAndLeavesItsEffectToTheStage) {
  BuildLevel();
  Step();
  level->StartGame();
  std::string error;
  // The effect does not play on awake, so finding it playing at the end shows that the fade
  // started it.
  auto t = Template::FromText(R"({"objects":[{"name":"Boss","children":[
      {"name":"Body","components":[{"type":"MeshRenderer","mesh":"Box","materials":["BossPlaceholder"]}]},
      {"name":"FadeEffect","components":[{"type":"ParticleSystem","playOnAwake":false}]}]}]})",
                              "boss", error);
  ASSERT_TRUE(t) << error;
  GameObject* boss = Instantiate(*t);
  auto* body = boss->transform().Find("Body")->gameObject().GetComponent<Renderer>();
  // BossFade returns a routine that advances with the frames, so it has to be handed to
  // StartRoutine. One second is 60 frames: after 30 the value is near 0.5, and after 30 + 40 = 70
  // the fade is over.
  level->StartRoutine(level->BossFade(1.0f, boss));
  Step(30);
  // Read from the renderer's own material; the fade must not write to the shared one, which other
  // objects may use.
  const float half = body->GetMaterials().at(0)->GetFloat("_Fade");
  EXPECT_GT(half, 0.4f);
  EXPECT_LT(half, 0.6f);
  Step(40);
  EXPECT_LT(body->GetMaterials().at(0)->GetFloat("_Fade"), 0.05f);
  EXPECT_FLOAT_EQ(Material::LoadOrPlaceholder("BossPlaceholder")->GetFloat("_Fade"), 1.0f);  // the shared one is untouched
  // Searched for under the stage and not under the boss, because the effect has to go on after he
  // has faded.
  Transform* effect = level->CurrentStage()->transform().Find("FadeEffect");
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->gameObject().GetComponent<ParticleSystem>()->isPlaying());
}

}  // namespace
}  // namespace kf
