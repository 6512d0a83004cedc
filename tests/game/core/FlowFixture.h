#pragma once
// A level scene built in code: a game handler, a level controller over eight
// small stage templates, a hero object and a boss template, with doubles for
// the services the level flow reaches (reports, advertisements, difficulty).
#include <map>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/FlowServices.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StageColorScheme.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf::test {

struct RecordingServices : FlowServices {
  std::vector<LevelFinishReport> reports;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewardedAsked;
  int difficultyUps = 0, difficultyDowns = 0, completionScreens = 0;
  bool rewardedWatched = true;  // the player watches the advertisement to its end
  std::function<void()> failureSkip, failureClose;
  std::vector<std::pair<std::string, std::string>> painted;  // surface, material
  bool autoContinue = true;  // the stage-complete screen leads on as the default does
  // Pretends the opening and boss dialogues run (they hold the stage), unless a test wants none.
  bool dialogues = true;
  int dialoguesStarted = 0;
  bool StartStageDialogue(BaseLevel& level, Stage& stage) override {
    const int n = level.CurrStageNumber();
    const bool has = dialogues && (n == 0 || n == static_cast<int>(level.GetStages().size()) - 1);
    dialoguesStarted += has;
    return has;
  }

  void ReportLevelFinish(const LevelFinishReport& r) override { reports.push_back(r); }
  void ShowInterstitial(const std::string& p) override { interstitials.push_back(p); }
  void ShowRewarded(const std::string& p, std::function<void()> reward, std::function<void()> dismiss) override {
    rewardedAsked.push_back(p);
    if (rewardedWatched) reward();
    else dismiss();
  }
  void StepUpDifficulty() override { ++difficultyUps; }
  void StepDownDifficulty() override { ++difficultyDowns; }
  void ShowStageComplete() override {
    ++completionScreens;
    if (autoContinue) FlowServices::ShowStageComplete();
  }
  void ShowFailurePanel(std::function<void()> onSkip, std::function<void()> onClose) override {
    failureSkip = std::move(onSkip);
    failureClose = std::move(onClose);
  }
  std::vector<std::string> Results() const {
    std::vector<std::string> out;
    for (auto& r : reports) out.push_back(r.result + "@" + std::to_string(r.stage));
    return out;
  }
};

inline std::string StageJson(const std::string& name) {
  return R"({"objects":[{"name":")" + name + R"(","components":[{"type":"Stage","widthStage":30,
    "startElevator":"Start","endElevator":"End","BossPlace":"BossPlace","NarrativeBossPlace":"NBoss",
    "Walls":["Wall"],"Windows":["Window"],"Background":"Bg"}],
    "children":[{"name":"Start","position":[0,0,0]},{"name":"End","position":[20,0,0]},
      {"name":"BossPlace","position":[10,0,0]},{"name":"NBoss","position":[18,0,0]},
      {"name":"Wall","components":[{"type":"StageBlock","kind":"Wall"}]},
      {"name":"Window","components":[{"type":"StageBlock","kind":"Window","materials":["Glass","Frame"]}]},
      {"name":"Bg","components":[{"type":"StageBlock"}],"children":[
        {"name":"SmokeWhiteSoft","components":[{"type":"StageBlock","materials":["Smoke"]}]},
        {"name":"Tower","components":[{"type":"StageBlock"}]}]},
      {"name":"StarBlink"}]}]})";
}

class FlowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DataFolder::Init(dir.path.string());
    FlowServices::Set(&services);
    Pause::IsPause = false;
    LoadingScreen::IsShown = false;
    SceneLoad::ResetCache();
    engine->scenes().SetBuildList({{"Start", "scenes/Start.json"},
                                   {"LVL$City$1", "x"},
                                   {"LVL$City$2", "x"},
                                   {"LVL$Industrial$3", "x"},
                                   {"LVL_REP", "x"}});
    for (int i = 1; i <= 9; ++i) PutTemplate("Location " + std::to_string(i), StageJson("Location " + std::to_string(i)));
    PutTemplate("BossA", R"({"objects":[{"name":"BossA","components":[{"type":"PlaceholderEnemy","Health":1}]}]})");
    PutTemplate("BossB", R"({"objects":[{"name":"BossB","components":[{"type":"PlaceholderEnemy","Health":1}]}]})");
    auto scheme = std::make_shared<StageColorScheme>();
    scheme->WallsMat = "CityWalls";
    scheme->WindowMat = "CityWindow";
    scheme->BackgroundMat = "CityBack";
    AssetDatabase::Put("config", "TestScheme", scheme);
  }
  void TearDown() override {
    engine->scenes().ResetActive();
    EngineTest::TearDown();
    FlowServices::Set(nullptr);
    SceneLoad::ResetCache();
    Pause::IsPause = false;
    AssetDatabase::Reset();
  }
  void PutTemplate(const std::string& name, const std::string& json) {
    std::string error;
    auto t = Template::FromText(json, name, error);
    ASSERT_TRUE(t) << error;
    AssetDatabase::Put("template", name, t);
  }
  static std::string StageList(int first = 1) {
    std::string s;
    for (int i = 0; i < 8; ++i) s += (i ? "," : "") + std::string("\"Location ") + std::to_string(first + i) + "\"";
    return s;
  }
  // Builds a level scene named `sceneName` with the given controller component JSON.
  void BuildScene(const std::string& sceneName, const std::string& controllerJson) {
    engine->scenes().ResetActive(sceneName);
    const std::string json = R"({"objects":[
      {"name":"GameHandler","components":[{"type":"GameHandler","levelControll":"Level","Player":"Player"}]},
      {"name":"Level","components":[)" + controllerJson + R"(]},
      {"name":"Player","position":[0,0,0]}]})";
    std::string error;
    auto t = Template::FromText(json, sceneName, error);
    ASSERT_TRUE(t) << error;
    CloneRoots(t->prototype().rootObjects(), scene());
    handler = GameHandler::Singleton;
    ASSERT_TRUE(handler);
    level = handler->Level();
    ASSERT_TRUE(level);
  }
  void BuildLevel(const std::string& sceneName = "LVL$City$1", int firstLocation = 1) {
    BuildScene(sceneName, R"({"type":"LevelControll","player":"Player","bossPrefab":"BossA","StageColorScheme":"TestScheme","stages":[)" +
                              StageList(firstLocation) + "]}");
  }
  GameObject* hero() { return handler->Player(); }
  void WalkToEnd() {
    ASSERT_TRUE(level->CurrentStage());
    hero()->transform().SetPosition(level->CurrentStage()->endElevator->position());
  }
  GameFile Saved() { return FileSystem::LoadFile(); }
  void Save(int l, int s) { FileSystem::SaveFile(GameFile{l, s}); }
  int StageIndexOf(Stage* s) { return GameHandler::LocationNumber(s->gameObject().name); }

  TempDir dir;
  RecordingServices services;
  GameHandler* handler = nullptr;
  BaseLevel* level = nullptr;
};

}  // namespace kf::test
