// The level map of the menu, as authored: the road of beaten, current and
// coming bosses for where the player stands, the line width on wider
// canvases, the animated step after a won level, and a boss without an icon.
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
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
  run.menuBackground = "CityMenu";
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
  EXPECT_TRUE(map->LevelBackgrounds[1].LevelImage->enabled()) << "the strip scrolls onto this level's picture";
  Step(70);
  EXPECT_FALSE(map->stepping());
  EXPECT_FLOAT_EQ(map->LocationProgressPanel->anchoredPosition.x, start - 1920.0f);
  EXPECT_EQ(Looks(*map), (std::vector<Look>{Look::Beaten, Look::Current, Look::Coming, Look::Coming}));
}

// The strip behind the road shows where the level is played: the level's picture
// (its environment's skyline) on the current location, the pattern bands in its
// colour. A picture that is not there is reported and the location keeps its
// own tint, never a placeholder.
TEST_F(LevelMapTest, TheCurrentLocationShowsTheLevelsPictureAndColour) {
  struct Case {
    const char* picture;
    bool shown;
    bool reported;
  } cases[] = {{"JapanMenu", true, false}, {"CityMenu", true, false}, {"NoSuchMenu", false, true}, {"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    run.menuBackground = c.picture;
    run.menuColor = glm::vec4(0.75f, 0.22f, 0.17f, 1.0f);
    LevelProgressUI::ShowOnLaunch = true;
    LogCapture log;
    LevelProgressUI* map = Build();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->LevelBackgrounds.size(), 2u);
    const LevelBackground& b = map->LevelBackgrounds[0];
    ASSERT_TRUE(b.LevelImage && b.TopPattern && b.BottomPattern);
    EXPECT_EQ(b.LevelImage->enabled(), c.shown);
    if (c.shown) {
      EXPECT_EQ(b.LevelImage->sprite, Sprites::Load(std::string("loop/") + c.picture));
    }
    EXPECT_EQ(log.Contains("backdrop", LogLevel::Error), c.reported);
    for (Image* band : {b.TopPattern.get(), b.BottomPattern.get()})
      EXPECT_EQ(glm::vec3(band->color), glm::vec3(run.menuColor));
    EXPECT_FALSE(map->LevelBackgrounds[1].LevelImage->enabled()) << "the next location is not known yet";
    Destroy(&map->gameObject().transform().root()->gameObject());
    Step(1);
  }
}

// Every authored level and every stage set of the repeat level names a picture that is there.
TEST_F(LevelMapTest, EveryLevelsPictureIsThere) {
  namespace fs = std::filesystem;
  const fs::path assets(KF_SOURCE_ASSETS_DIR);
  int levels = 0;
  auto check = [&](const nlohmann::json& j, const std::string& where) {
    if (j.is_object()) {
      if (j.contains("LevelMenuBackground")) {
        ++levels;
        const std::string picture = j["LevelMenuBackground"].get<std::string>();
        EXPECT_TRUE(Sprites::Exists("loop/" + picture)) << where << ": " << picture;
      }
    }
  };
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                           const std::string& where) {
    check(j, where);
    if (j.is_object() || j.is_array())
      for (const auto& v : j) walk(v, where);
  };
  for (const char* folder : {"scenes", "config/stages"})
    for (const auto& e : fs::directory_iterator(assets / folder)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      walk(nlohmann::json::parse(in, nullptr, false), e.path().filename().string());
    }
  EXPECT_EQ(levels, 13) << "the ten authored levels and the repeat level's three stage sets";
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
