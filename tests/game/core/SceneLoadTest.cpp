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

}  // namespace
}  // namespace kf
