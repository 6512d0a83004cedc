#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "core/MenuControll.h"
#include "core/SceneLoad.h"

namespace kf {
namespace {

TEST(SceneLoadTest, SceneNamesParseByTheConvention) {
  struct Case {
    const char* name;
    bool level;
    int number, start, end;
  } cases[] = {
      {"LVL$Japan$3", true, 3, 3, 9},  {"LVL$$10", true, 10, 3, 4},  {"LVL$a$b$7", true, 7, 3, 7},
      {"LVL$City$1", true, 1, 3, 8},   {"LVL3", false, 0, 0, 0},      {"XLVL$a$3", false, 0, 0, 0},
      {"LVL$open", false, 0, 0, 0},    {"LVL$a$", false, 0, 0, 0},    {"LVL$a$1x", false, 0, 0, 0},
      {"Start", false, 0, 0, 0},       {"LVL_REP", false, 0, 0, 0},
  };
  for (auto& c : cases) {
    auto l = SceneLoad::ParseLevelName(c.name);
    ASSERT_EQ(l.has_value(), c.level) << c.name;
    if (!l) continue;
    EXPECT_EQ(l->NumerLevel, c.number) << c.name;
    EXPECT_EQ(l->StartIndexComent, c.start) << c.name;
    EXPECT_EQ(l->EndIndexComent, c.end) << c.name;
    EXPECT_EQ(l->FullName, c.name);
  }
  EXPECT_EQ(SceneLoad::GetNameSceneFromPath("Assets/Scenes/LVL$City$1.unity"), "LVL$City$1");
  EXPECT_EQ(SceneLoad::GetNameSceneFromPath("Scenes\\Start.unity"), "Start");
}

class SceneFlowTest : public test::FlowTest {
 protected:
  // The scene files of this build list are fakes: the load fails and its log names the scene asked for.
  std::string PendingScene() {
    if (!engine->scenes().loadPending()) return "";
    LogCapture log;
    engine->scenes().ProcessPendingLoad();
    for (auto& [lvl, m] : log.messages()) {
      auto a = m.find("scene \"");
      if (a == std::string::npos) continue;
      a += 7;
      return m.substr(a, m.find('"', a) - a);
    }
    return "?";
  }
};

TEST_F(SceneFlowTest, FinishingALevelOpensTheNextOneAndTheLastOpensTheRepeatScene) {
  ASSERT_EQ(SceneLoad::GetListLevels().size(), 3u);
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"LVL$City$1", "LVL$City$2"}, {"LVL$City$2", "LVL$Industrial$3"},
               {"LVL$Industrial$3", "LVL_REP"}, {"LVL_REP", "LVL_REP"}};
  for (auto& c : cases) {
    engine->scenes().ResetActive(c.from);
    SceneLoad::LevelPassed();
    EXPECT_EQ(PendingScene(), c.to) << c.from;
  }
}

TEST_F(SceneFlowTest, StartSceneForwardsToTheSavedLevelOrTheRepeatScene) {
  struct Case {
    int saved;
    const char* scene;
  } cases[] = {{1, "LVL$City$1"}, {2, "LVL$City$2"}, {3, "LVL$Industrial$3"}, {4, "LVL_REP"}, {9, "LVL_REP"}};
  for (auto& c : cases) {
    Save(c.saved, 0);
    engine->scenes().ResetActive("Start");
    Create("Menu")->AddComponent<MenuControll>();
    EXPECT_EQ(PendingScene(), c.scene) << c.saved;
  }
}

// Two scenes used to choose differently: the start scene took the saved level's
// place in the list, the level's StartGame its number. A list out of number
// order (and one with a gap) must open the same scene from both.
TEST_F(SceneFlowTest, TheStartSceneAndStartGameChooseTheSameSceneForASavedLevel) {
  engine->scenes().SetBuildList({{"Start", "x"}, {"LVL$Harbour$2", "x"}, {"LVL$City$1", "x"}, {"LVL$Mill$4", "x"},
                                 {"LVL_REP", "x"}});
  SceneLoad::ResetCache();
  struct Case {
    int saved;
    const char* scene;
  } cases[] = {{1, "LVL$City$1"}, {2, "LVL$Harbour$2"}, {3, "LVL$Mill$4"}, {4, "LVL_REP"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.saved);
    Save(c.saved, 0);
    engine->scenes().ResetActive("Start");
    Create("Menu")->AddComponent<MenuControll>();
    const std::string chosen = PendingScene();
    EXPECT_EQ(chosen, c.scene);
    // In the chosen scene, Play goes on there instead of loading yet another one.
    if (chosen == "LVL_REP") continue;
    BuildLevel(chosen);
    level->StartGame();
    EXPECT_EQ(PendingScene(), "");
    EXPECT_TRUE(level->CurrentStage());
  }
}

}  // namespace
}  // namespace kf
