// The level map of the menu, as authored: the road of beaten, current and
// coming bosses for where the player stands, the line width on wider
// canvases, the animated step after a won level, and a boss without an icon.
#include "GameTest.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BossProgressIcon.h"
#include "ui/LevelProgressUI.h"

namespace kf::test {
namespace {

using Look = BossProgressIcon::Look;

class LevelMapTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    services().Override<ILevelRun>(&run);
  }
  LevelProgressUI* Build() {
    Instantiate(*AssetDatabase::Load<Template>("LevelMenu"));
    Step(1);
    return LevelProgressUI::Singleton;
  }
  std::vector<Look> Looks(LevelProgressUI& map) {
    std::vector<Look> out;
    for (auto& i : map.bossProgressIcons()) out.push_back(i ? i->look() : Look::Coming);
    return out;
  }
  std::vector<float> Xs(LevelProgressUI& map) {
    std::vector<float> out;
    for (auto& i : map.bossProgressIcons()) out.push_back(i->gameObject().GetComponent<RectTransform>()->anchoredPosition.x);
    return out;
  }
  FakeLevelRun run;
};

TEST_F(LevelMapTest, TheRoadShowsTheBeatenTheCurrentAndTheNextTwoBosses) {
  struct Case {
    int level;
    std::vector<std::string> beaten;
    std::vector<Look> looks;
    float panelSteps;  // the boss panel's x, in steps
  } cases[] = {
      {1, {}, {Look::Current, Look::Coming, Look::Coming}, 0},
      {3, {"BossCity", "BossCity"}, {Look::Beaten, Look::Beaten, Look::Current, Look::Coming, Look::Coming}, -1},
      {5, {"BossCity", "BossIndustrial", "BossCity"},
       {Look::Beaten, Look::Beaten, Look::Beaten, Look::Current, Look::Coming, Look::Coming}, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    run.level = c.level;
    run.stage = 4;
    run.beaten = c.beaten;
    LevelProgressUI::ShowOnLaunch = true;
    LevelProgressUI* map = Build();
    ASSERT_TRUE(map);
    EXPECT_EQ(Looks(*map), c.looks);
    const float w = 300.0f;  // the authored line: a 16:9 canvas adds nothing
    for (std::size_t j = 0; j < c.looks.size(); ++j) EXPECT_FLOAT_EQ(Xs(*map)[j], w * j);
    EXPECT_FLOAT_EQ(map->BossProgressPanel->anchoredPosition.x, w * c.panelSteps);
    auto& current = map->bossProgressIcons()[c.beaten.size()];
    EXPECT_TRUE(current->StageProgressPanel->activeSelf());
    EXPECT_EQ(current->StageProgressText->text, "4/7") << "always out of 7";
    EXPECT_FALSE(map->bossProgressIcons()[0]->StageProgressPanel->activeSelf() && !c.beaten.empty());
    Destroy(&map->gameObject().transform().root()->gameObject());
    Step(1);
  }
}

TEST_F(LevelMapTest, AWiderScreenLengthensTheLinesAndTheLocations) {
  Screen::SetSize(2160, 1080);  // a 2:1 phone: the canvas is 2160 units wide
  LevelProgressUI* map = Build();
  ASSERT_TRUE(map);
  EXPECT_FLOAT_EQ(LevelProgressUI::LocationWidth(), 2160.0f);
  EXPECT_FLOAT_EQ(Xs(*map)[1], 315.0f) << "300 authored + 120 x (2160 / 1920 - 1)";
  EXPECT_FLOAT_EQ(map->Locations[1]->anchoredPosition.x, 2160.0f);
  Screen::SetSize(1280, 720);
}

TEST_F(LevelMapTest, AfterAWonLevelThePreviousBossIsStruckOffAndTheRoadScrollsToTheNewOne) {
  LevelProgressUI::ShowOnLaunch = false;  // a scene start after the first
  run.level = 2;
  run.stage = 0;
  run.beaten = {"BossCity"};
  run.boss = "BossCity";
  LevelProgressUI* map = Build();
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->stepping());
  EXPECT_EQ(Looks(*map), (std::vector<Look>{Look::Current, Look::Coming, Look::Coming, Look::Coming}))
      << "first as it was before the win";
  map->UpdateLevelProgress(1, 0);  // the menu opening meanwhile does not cut the step short
  EXPECT_EQ(map->bossProgressIcons().size(), 4u);
  Step(33);  // 0.55 s
  EXPECT_EQ(Looks(*map)[0], Look::Beaten);
  const float start = map->LocationProgressPanel->anchoredPosition.x;
  Step(30 + 60);  // half of the 2 s scroll
  EXPECT_NEAR(map->LocationProgressPanel->anchoredPosition.x, start - 1920.0f / 2, 40.0f);
  EXPECT_EQ(Looks(*map)[1], Look::Coming);
  Step(70);
  EXPECT_FALSE(map->stepping());
  EXPECT_FLOAT_EQ(map->LocationProgressPanel->anchoredPosition.x, start - 1920.0f);
  EXPECT_EQ(Looks(*map), (std::vector<Look>{Look::Beaten, Look::Current, Look::Coming, Look::Coming}));
}

TEST_F(LevelMapTest, ABossWithoutAnIconIsReportedAndTheMapStopsThere) {
  run.beaten = {"BossCity", "BossOfNowhere"};
  LogCapture log;
  LevelProgressUI* map = Build();
  ASSERT_TRUE(map);
  EXPECT_TRUE(log.Contains("\"BossOfNowhere\" has 0 icons", LogLevel::Error));
  EXPECT_EQ(map->bossProgressIcons().size(), 1u) << "built up to the unknown boss";
}

}  // namespace
}  // namespace kf::test
