#pragma once
// Game scenarios shared by the game's tests and benchmarks: a headless game
// (the engine with physics, a data folder and the game's composition root, as
// main() builds it), the hero on a floor or in a shipped stage, a level scene
// built from JSON, and a level run stand-in for tests that have no level.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "TempDir.h"
#include "app/GameRoot.h"
#include "core/ILevelRun.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Files.h"
#include "player/Player.h"
#include "platform/ui/Button.h"
#include "ui/LevelProgressUI.h"
#include "ui/MainThreadDispatcher.h"
#include "skins/INewSkinScreen.h"
#include "ui/StageCompleteUI.h"

namespace kf::test {

// What lasts for one run of the application starts afresh (a test is a new run).
inline void FreshApplicationRun() {
  Pause::IsPause = false;
  LoadingScreen::IsShown = false;
  SceneLoad::ResetCache();
  MainThreadDispatcher::ClearQueue();
  Input::Reset();
  LevelProgressUI::ShowOnLaunch = true;
}

struct GameWorld : HeadlessEngine {
  TempDir dir;
  std::unique_ptr<GameRoot> root;

  explicit GameWorld(bool physics = true, bool freshAssets = true) : HeadlessEngine(freshAssets) {
    DataFolder::Init(dir.path.string());
    FreshApplicationRun();
    if (physics) engine->AddModule(std::make_unique<PhysicsModule>());
    root = std::make_unique<GameRoot>(engine->services());
  }
  ~GameWorld() {
    // The scenes go first: their components withdraw while the root's services still stand.
    engine->ClearScenes();
    root.reset();
    FreshApplicationRun();
  }
};

inline GameObject* Box(Scene& scene, const std::string& name, const Vec3& center, const Vec3& size, const char* layer) {
  GameObject* go = scene.CreateObject(name);
  go->transform().SetPosition(center);
  go->SetLayer(Layers::NameToLayer(layer));
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

// The shipped hero template at `at`; null (logged) when it does not load.
inline Player* SpawnHero(const Vec3& at) {
  auto t = AssetDatabase::Load<Template>("Hero");
  if (!t) {
    Log::Error("the hero template does not load");
    return nullptr;
  }
  GameObject* go = Instantiate(*t, at, Quat(1, 0, 0, 0));
  return go ? go->GetComponent<Player>() : nullptr;
}

// Parses a template and puts it in the asset database under `name`.
inline std::shared_ptr<Template> PutTemplate(const std::string& name, const std::string& json, std::string& error) {
  auto t = Template::FromText(json, name, error);
  if (t) AssetDatabase::Put("template", name, t);
  return t;
}

// Waits for the stage-complete screen's continue button, presses it and waits
// until the screen has led on; false when either wait runs out.
inline bool ContinueStageComplete(Engine& engine, int frames = 900) {
  auto continueShown = [] {
    StageCompleteUI* s = StageCompleteUI::Instance;
    return s && s->shown() && s->_continuePanel && s->_continuePanel->activeInHierarchy() && s->_closeBtn;
  };
  if (!engine.StepUntil(continueShown, frames)) return false;
  StageCompleteUI::Instance->_closeBtn->Press();
  if (!engine.StepUntil([] { return StageCompleteUI::Instance && !StageCompleteUI::Instance->shown(); }, frames))
    return false;
  // A skin due: the new-skin screen comes next; closing it leads on as well.
  engine.StepFrames(2);
  auto skins = engine.services().Ref<INewSkinScreen>();
  if (INewSkinScreen* n = skins.get(); n && n->Shown()) n->SetActive(false);
  return true;
}

// Replaces the active scene with `sceneName` made of the objects of `json` (a scene file's text).
inline bool BuildScene(Engine& engine, const std::string& sceneName, const std::string& json, std::string& error) {
  engine.scenes().ResetActive(sceneName);
  auto t = Template::FromText(json, sceneName, error);
  if (!t) return false;
  CloneRoots(t->prototype().rootObjects(), engine.scenes().active());
  return true;
}

// A level run for tests of the hero or a screen without a level: the stage
// number and height are set by the test, deaths are counted.
struct FakeLevelRun final : ILevelRun {
  bool paused = false;
  bool covered = false;  // a screen over the stage (the pause covers it too)
  int level = 1;
  int stage = 1;
  std::optional<glm::vec2> height = glm::vec2(0, 9);
  std::optional<glm::vec2> depth = glm::vec2(-3, 3);
  std::string colorScheme;
  IDialogue* dialogue = nullptr;
  std::optional<glm::vec2> span;  // no side walls: the camera follows sideways without limit
  int deaths = 0;
  int continues = 0;
  int starts = 0;
  int nextStageLoads = 0;
  int stageCount = 8;
  int levelFinishes = 0;
  std::map<BoosterName, int> used, bought;
  std::vector<IBreakable*> breakables;
  std::vector<IHeroChest*> chests;
  Event<> load;
  Event<bool> finished;
  PlayerProfile* profile = nullptr;
  std::string boss = "BossCity";
  std::vector<std::string> beaten;
  std::string menuBackground;
  glm::vec4 menuColor{1.0f};

  std::string CurrentBossName() const override { return boss; }
  std::vector<std::string> PrevLevelBosses() const override { return beaten; }
  std::string LevelMenuBackground() const override { return menuBackground; }
  glm::vec4 LevelMenuColor() const override { return menuColor; }
  bool IsPaused() const override { return paused; }
  bool IsStageCovered() const override { return paused || covered; }
  void SetPaused(bool p) override { paused = p; }
  int LevelNumber() const override { return level; }
  int StageIndex() const override { return stage; }
  int StageCount() const override { return stageCount; }
  std::optional<glm::vec2> StageHeight() const override { return height; }
  std::optional<glm::vec2> StageDepth() const override { return depth; }
  std::string ColorSchemeName() const override { return colorScheme; }
  IDialogue* CurrentDialogue() const override { return dialogue; }
  std::optional<glm::vec2> StageSpan() const override { return span; }
  std::vector<IBreakable*> Breakables() const override { return breakables; }
  std::vector<IHeroChest*> StageChests() const override { return chests; }
  Event<>& LevelLoad() override { return load; }
  Event<bool>& StageFinished() override { return finished; }
  PlayerProfile* Profile() const override { return profile; }
  void CountBoosterUse(BoosterName b) override { ++used[b]; }
  void CountBoosterPurchase(BoosterName b) override { ++bought[b]; }
  void PlayerDead() override { ++deaths; }
  void StartGameIfNotStarted() override { ++starts; }
  void ContinueStage(bool) override { ++continues; }
  void LoadNextStage(float) override { ++nextStageLoads; }
  void FinishLevel(float) override { ++levelFinishes; }
};

}  // namespace kf::test
