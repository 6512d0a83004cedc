// The real scenes, headless: the start scene forwards to the saved level, the
// developer keys walk level 1 into level 2 and on into the repeat scene, and
// the save file and Prefs hold what each step should leave.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameScenarios.h"
#include "GameTest.h"
#include "InputScenarios.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

class FlowPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->scenes().LoadBuildList());
  }
  void Press(const std::string& key) { test::PressKey(*engine, key); }
  std::string SceneName() { return engine->scenes().active().name(); }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  // Waits for the level menu, presses Play, and steps until the stage is loaded.
  void WaitForStage() {
    ASSERT_TRUE(engine->StepUntil([&] { return Level() && MenuUI::Instance && LoadingScreen::IsShown; }, 400))
        << SceneName();
    Step();
    MenuUI::Instance->Play();
    ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentStage(); }, 10)) << SceneName();
  }
  GameFile Saved() { return FileSystem::LoadFile(); }
};

TEST_F(FlowPlayTest, DeveloperKeysWalkFromLevelOneIntoTheRepeatScene) {
  LogCapture log;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
  Step();
  EXPECT_EQ(SceneName(), "LVL$City$1");
  WaitForStage();
  EXPECT_EQ(Level()->GetNumLevel(), 1);
  EXPECT_EQ(Level()->CurrentStage()->gameObject().name, "Location 1(Clone)");

  // A skips the opening stage: the next one comes 1.5 seconds later.
  Press("A");
  EXPECT_EQ(Saved(), (GameFile{1, 1}));
  ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentStage() &&
                                              Level()->CurrentStage()->gameObject().name == "Location 2(Clone)"; },
                                200));
  // Level 1's floors, as its scene lists them.
  const int floors[] = {1, 2, 3, 4, 14, 13, 15, 16};
  for (int stage = 2; stage <= 7; ++stage) {
    Press("A");
    EXPECT_EQ(Saved(), (GameFile{1, stage})) << stage;
    // Every stage after the opening one ends on the stage-complete screen.
    ASSERT_TRUE(test::ContinueStageComplete(*engine)) << stage;
    const std::string next = "Location " + std::to_string(floors[stage]) + "(Clone)";
    ASSERT_TRUE(engine->StepUntil(
        [&] { return Level()->CurrentStage() && Level()->CurrentStage()->gameObject().name == next; }, 20))
        << next;
  }
  EXPECT_EQ(Level()->CurrStageNumber(), 7);
  ASSERT_TRUE(Level()->Boss());

  // D finishes the level: the save names level 2 and the next scene opens.
  Press("D");
  EXPECT_EQ(Saved(), (GameFile{2, 0}));
  EXPECT_EQ(Prefs::GetString("PrevLvlBosses"), "BossCity");
  EXPECT_EQ(Prefs::GetInt("PrevStageLevelIdx", -1), 0);
  ASSERT_TRUE(test::ContinueStageComplete(*engine));
  ASSERT_TRUE(engine->StepUntil([&] { return SceneName() == "LVL$City$2"; }, 10));
  WaitForStage();
  EXPECT_EQ(Level()->GetNumLevel(), 2);
  EXPECT_TRUE(Level()->cameraMirrored());  // even level, opening stage

  // Levels 2 to 10 in build order, each finished at once; the previous bosses keep the last three.
  const char* next[] = {"LVL$Industrial$3", "LVL$Japan$4", "LVL$City$5", "LVL$Industrial$6", "LVL$Japan$7",
                        "LVL$City$8", "LVL$Industrial$9", "LVL$Japan$10"};
  for (int level = 2; level <= 10; ++level) {
    Press("D");
    EXPECT_EQ(Saved(), (GameFile{level + 1, 0})) << level;
    ASSERT_TRUE(test::ContinueStageComplete(*engine)) << level;
    if (level == 10) break;
    ASSERT_TRUE(engine->StepUntil([&] { return SceneName() == next[level - 2]; }, 10)) << next[level - 2];
    WaitForStage();
    EXPECT_EQ(Level()->GetNumLevel(), level + 1);
  }
  EXPECT_EQ(Prefs::GetString("PrevLvlBosses"), "BossCity,BossIndustrial,BossJapan");
  EXPECT_EQ(Prefs::GetInt("PrevStageLevelIdx", -1), 7);

  // Past the last authored level: the repeat scene, counting on from level 11.
  ASSERT_TRUE(engine->StepUntil([&] { return SceneName() == "LVL_REP"; }, 10));
  WaitForStage();
  EXPECT_EQ(Level()->GetNumLevel(), 11);
  ASSERT_TRUE(Prefs::HasKey("StageLevelIdx"));
  ASSERT_TRUE(Prefs::HasKey("BossIdx"));
  const int set = Prefs::GetInt("StageLevelIdx"), boss = Prefs::GetInt("BossIdx");
  EXPECT_LT(set, 2);  // the first draw is never the last set
  Press("D");
  EXPECT_EQ(Saved(), (GameFile{12, 0}));
  EXPECT_NE(Prefs::GetInt("StageLevelIdx"), set);
  EXPECT_NE(Prefs::GetInt("BossIdx"), boss);
  EXPECT_EQ(Prefs::GetInt("PrevStageLevelIdx"), set);
  ASSERT_TRUE(test::ContinueStageComplete(*engine));
  // The repeat scene starts again for level 12 (by the time the screen has led on, its floor may be loaded).
  ASSERT_TRUE(engine->StepUntil([&] { return Level() && Level()->GetNumLevel() == 12; }, 60));
  WaitForStage();
  EXPECT_EQ(SceneName(), "LVL_REP");
  EXPECT_EQ(Level()->GetNumLevel(), 12);
  EXPECT_EQ(log.Errors(), "");
}

TEST_F(FlowPlayTest, TheSavedLevelAndStageSurviveARestart) {
  FileSystem::SaveFile(GameFile{2, 3});
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
  Step();
  EXPECT_EQ(SceneName(), "LVL$City$2");
  WaitForStage();
  EXPECT_EQ(Level()->CurrStageNumber(), 3);
  EXPECT_FALSE(Level()->cameraMirrored());
}

TEST_F(FlowPlayTest, ACorruptSaveStartsLevelOneAndIsKeptAside) {
  Files::WriteAll(FileSystem::Path(), "not a save file at all");
  LogCapture log;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
  Step();
  EXPECT_EQ(SceneName(), "LVL$City$1");
  EXPECT_TRUE(log.Contains("save file", LogLevel::Error));
  EXPECT_FALSE(Files::Exists(FileSystem::Path()));
  bool kept = false;
  for (auto& e : std::filesystem::directory_iterator(dir().path))
    kept |= e.path().filename().string().rfind("kestrelFall.kf.bad-", 0) == 0;
  EXPECT_TRUE(kept);
  WaitForStage();
  EXPECT_EQ(Level()->CurrStageNumber(), 0);
}

TEST_F(FlowPlayTest, OnTheBossStageTheHeroKillsTheBossAndThenTheElevatorFinishesTheLevel) {
  FileSystem::SaveFile(GameFile{1, 7});
  ASSERT_TRUE(engine->scenes().LoadSceneNow("LVL$City$1"));
  WaitForStage();
  GameObject* boss = Level()->Boss();
  ASSERT_TRUE(boss);
  Stage* s = Level()->CurrentStage();
  GameObject* hero = GameHandler::Singleton->Player();
  // At the elevator with the boss alive: nothing.
  ASSERT_TRUE(engine->StepUntil([&] { return !Pause::IsPause; }, 60));
  // The hero rides in, the boss dialogue plays, and the hero is handed control.
  auto* player = hero->GetComponent<Player>();
  ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentDialogue(); }, 240));
  ASSERT_TRUE(engine->StepUntil([&] { return !player->StateController().PlayerControll(); }, 1200));
  hero->transform().SetPosition(s->endElevator->position() + Vec3(0, 0.95f, 0));
  Step(30);
  EXPECT_EQ(Saved(), (GameFile{1, 7}));
  // The hero flies into the boss.
  hero->transform().SetPosition(boss->transform().position() + Vec3(0, 0.95f, 0));
  ASSERT_TRUE(engine->StepUntil([&] { return s->IsBossDead(); }, 30));
  hero->transform().SetPosition(s->endElevator->position() + Vec3(0, 0.95f, 0));
  ASSERT_TRUE(engine->StepUntil([&] { return Saved() == GameFile{2, 0}; }, 30));
}

TEST_F(FlowPlayTest, EveryStageOfTheAuthoredLevelsLoadsAndFinishesAtItsElevator) {
  for (const char* scene : {"LVL$City$1", "LVL$City$2", "LVL$Industrial$3"}) {
    const int number = SceneLoad::ParseLevelName(scene)->NumerLevel;
    FileSystem::SaveFile(GameFile{number, 1});
    ASSERT_TRUE(engine->scenes().LoadSceneNow(scene));
    WaitForStage();
    for (int stage = 1; stage <= 6; ++stage) {
      Stage* s = Level()->CurrentStage();
      ASSERT_TRUE(s && s->startElevator && s->endElevator) << scene << " " << stage;
      const float width = s->endElevator->position().x - s->startElevator->position().x;
      EXPECT_GT(width, 20) << scene << " " << stage;
      EXPECT_LT(width, 40) << scene << " " << stage;
      // Where a hero standing in the car is: its pivot 0.95 above the floor.
      GameHandler::Singleton->Player()->transform().SetPosition(s->endElevator->position() + Vec3(0, 0.95f, 0));
      Step(2);
      ASSERT_EQ(Saved(), (GameFile{number, stage + 1})) << scene;
      // The hero rides out in the end elevator; the stage-complete screen leads on to the next stage.
      ASSERT_TRUE(test::ContinueStageComplete(*engine)) << scene << " " << stage;
      ASSERT_TRUE(engine->StepUntil([&] { return Level()->CurrentStage() && Level()->CurrentStage() != s; }, 600));
    }
  }
}

}  // namespace
}  // namespace kf
