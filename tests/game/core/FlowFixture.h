/*
 * Lets flow tests run a whole level with doubles for the hero and the services. FlowTest::SetUp
 * installs RecordingServices and stores the templates under the names the scene JSON refers to;
 * BuildScene then clones a scene from JSON and points handler and level at the live objects. The
 * doubles write down what the flow asks of them, and some call straight back into it. Progress is
 * kept through FileSystem and health through Prefs, so a test sets its starting point by writing
 * them before BuildLevel.
 */
#pragma once
// A level scene built in code: a game handler, a level controller over eight
// small stage templates, a hero object and a boss template, with doubles for
// the services the level flow reaches (reports, advertisements, difficulty).
#include <map>
#include <string>
#include <vector>

#include "GameTest.h"
#include "QuietServices.h"
#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/DifficultyConfig.h"
#include "core/IDifficulty.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StageColorScheme.h"
#include "narrative/DialogueData.h"
#include "narrative/IDialogues.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "player/IHero.h"
#include "player/IHeroControl.h"
#include "services/IAdPanel.h"
#include "services/IAnalytics.h"
#include "ui/IFailurePanel.h"
#include "ui/IStageCompleteScreen.h"

namespace kf::test {

// A dialogue that holds its stage until the test lets it end (or ends at once).
class FakeDialogue final : public Component, public IDialogue {
 public:
  // The flag showed marks the end of the talk, not its beginning: a test or SkipDialogue sets it
  // and ResetDialogueState takes it back. The beginning is started, which ShowDialog sets and
  // nothing here clears.
  bool showed = false, started = false, skipped = false;
  std::vector<Replica> lines;
  Component& DialogueComponent() override { return *this; }
  void ResetDialogueState() override { showed = false; }
  // Keeps only the author views; the canvas and the transform are ignored because this double
  // draws nothing.
  void Prepare(Canvas*, Transform*, std::vector<AuthorReplicaUI> a) override { authors = std::move(a); }
  void ShowDialog() override { started = true; }
  bool IsShowed() const override { return showed; }
  void SkipDialogue() override {
    skipped = true;
    showed = true;
  }
  void SkipCurrentReplica() override {}
  std::vector<AuthorReplicaUI> authors;
};

// Stand-ins for what the level flow reaches in other subsystems: they record
// what they are asked, and the completion screen leads on at once.
struct RecordingServices : QuietAnalytics, IAdPanel, IDifficulty, IStageCompleteScreen, IFailurePanel, IDialogues {
  std::vector<LevelFinishReport> reports;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewardedAsked;
  int difficultyUps = 0, difficultyDowns = 0, completionScreens = 0;
  bool rewardedWatched = true;  // the player watches the advertisement to its end
  // The actions of the latest death. They stay set after being called, so a test that waits for a
  // new panel has to clear them first.
  std::function<void()> failureSkip, failureClose;
  bool autoContinue = true;  // the stage-complete screen leads on as soon as it opens
  // Every level has an opening and a boss dialogue of one line, which holds its stage
  // until the test ends it (FakeDialogue::showed), unless a test wants no dialogue data.
  bool dialogues = true;
  int dialoguesStarted = 0;
  // Pointers to components that live on their host objects; they own nothing and are of no use
  // once the host is gone.
  std::vector<FakeDialogue*> made;
  DialogueData data;

  // Registers every stand-in in place of the real one.
  void Install(ServiceLocator& s) {
    // One object answers for all six interfaces, so each needs its own entry; IAnalytics comes in
    // through QuietAnalytics.
    s.Override<IAnalytics>(this);
    s.Override<IAdPanel>(this);
    s.Override<IDifficulty>(this);
    s.Override<IStageCompleteScreen>(this);
    s.Override<IFailurePanel>(this);
    s.Override<IDialogues>(this);
  }

  const DialogueData& Data() override {
    // Rebuilt on each call, so a change of the dialogues flag shows at the next one. References to
    // entries taken from an earlier call do not survive this. The stages 1 and 8 count from one:
    // they are the saved stage numbers 0 and 7.
    data = DialogueData{};
    if (dialogues)
      for (int stage : {1, 8}) data.StagesDialogueData.push_back({1, stage, {{"Boss", "Hello.", "Привет."}}});
    return data;
  }
  IDialogue* AddDialogue(GameObject& host, const StageDialogueData& entry, float) override {
    ++dialoguesStarted;
    auto* d = host.AddComponent<FakeDialogue>();
    d->lines = entry.Replicas;
    made.push_back(d);
    return d;
  }
  void ReportLevelFinish(const LevelFinishReport& r) override { reports.push_back(r); }
  void ShowInterstitial(const std::string& p) override { interstitials.push_back(p); }
  void ShowRewarded(const std::string& p, std::function<void()> reward, std::function<void()> dismiss) override {
    rewardedAsked.push_back(p);
    // Answers inside the call, so exactly one of the two actions has run by the time ShowRewarded
    // returns.
    if (rewardedWatched) reward();
    else dismiss();
  }
  void HidePanel() override {}
  // There is a single difficulty at index 0 with a default config. StepUpDifficulty and
  // StepDownDifficulty only count, so a test can check the requests without the game's numbers
  // changing under it.
  int CurrentDifficultyIndex() const override { return 0; }
  int DifficultyCount() const override { return 1; }
  const DifficultyConfig& CurrentConfig() const override {
    static const DifficultyConfig neutral{};
    return neutral;
  }
  void SetDifficultyIndex(int) override {}
  void StepUpDifficulty() override { ++difficultyUps; }
  void StepDownDifficulty() override { ++difficultyDowns; }
  void ShowStageComplete() override {
    ++completionScreens;
    // Without autoContinue, a handler or a level, the screen is counted and nothing follows.
    if (!autoContinue) return;
    GameHandler* gh = GameHandler::Singleton;
    BaseLevel* level = gh ? gh->Level() : nullptr;
    if (!level) return;
    // The level must have moved its number on before it opens this screen. With eight stages a
    // number of 7 still loads a stage, since 7 < 8, while 8 means that the last one is done and
    // the level is left.
    if (level->CurrStageNumber() < static_cast<int>(level->GetStages().size())) level->LoadNextStage(0);
    else gh->LevelPassedWithDelay(0);
  }
  // The failure panel: keeps the last death's actions for the test to press.
  void ShowPanel() override {}
  void AddSkipAction(std::function<void()> a) override { failureSkip = std::move(a); }
  void AddCloseAction(std::function<void()> a) override { failureClose = std::move(a); }
  std::vector<std::string> Results() const {
    std::vector<std::string> out;
    // A report with the result win for stage 3 becomes win@3, which lets a test compare the whole
    // history as one list.
    for (auto& r : reports) out.push_back(r.result + "@" + std::to_string(r.stage));
    return out;
  }
};

// A hero with nothing but what the flow asks of it: stored health (100 at most),
// the stage's counters, its place and scripted control that only records.
class FakeHero final : public Component, public IHero, public IHeroControl {
 public:
  int killed = 0, lost = 0, respawns = 0;
  bool controlled = false, invulnerable = false;

  GameObject& HeroObject() override { return gameObject(); }
  glm::vec3 Position() const override { return transform().position(); }
  void Teleport(const glm::vec3& p) override { transform().SetPosition(p); }
  void Respawn() override { ++respawns; }
  // Stays false even at zero health: in these tests a death comes from calling
  // handler->PlayerDead(), not from damage.
  bool Dead() const override { return false; }
  // Health lives in Prefs rather than in the object, so a test can set it before the hero exists.
  // A key that was never stored reads as full health; a stored 250 reads as 100 and -5 as 0.
  int Health() const override { return std::clamp(Prefs::GetInt("CurrHP", MaxHealth()), 0, MaxHealth()); }
  int MaxHealth() const override { return 100; }
  void SetHealth(int h) override {
    // Clamps before storing, so TakeDamage cannot push the stored value below 0. HealthChanged is
    // not raised, so its listeners hear nothing from this hero.
    Prefs::SetInt("CurrHP", std::clamp(h, 0, MaxHealth()));
    Prefs::Save();
  }
  Event<int>& HealthChanged() override { return healthChanged_; }
  int KilledEnemies() const override { return killed; }
  void SetKilledEnemies(int n) override { killed = n; }
  int LostHitCount() const override { return lost; }
  // Clears the lost hits alone; the kill count changes through SetKilledEnemies.
  void ResetStageCounters() override { lost = 0; }
  void ContinueAtDeathPosition(int health) override { SetHealth(health); }
  void StopInvulnerability() override { invulnerable = false; }
  void SetInvulnerable(bool on) override { invulnerable = on; }
  void ResetAnimator() override {}
  void SetPauseBoosterUpdate(bool pause) override { boostersPaused = pause; }
  bool BoosterUpdatePaused() const override { return boostersPaused; }
  bool boostersPaused = false;
  // This hero carries no inventory, so the code under test has to cope with null here, and
  // InventoryInited is not raised by LoadInventory.
  IInventory* Inventory() override { return nullptr; }
  Event<IInventory*>& InventoryInited() override { return inventoryInited_; }
  void LoadInventory() override {}
  void SaveInventory() override {}
  void UseBooster(IBooster&) override {}
  void TakeDamage(int d) override { SetHealth(Health() - d); }
  void AddPickedHeart() override {}
  IHeroControl& Control() override { return *this; }
  void ApplySkin(const CharacterSkin*) override {}
  void ApplyWeaponSkin(const WeaponSkin*) override {}

  bool PlayerControll() const override { return controlled; }
  void BeginControll() override { controlled = true; }
  void EndControll() override { controlled = false; }
  void PlayerStay() override {}
  void PlayerRun() override {}
  void SetPosition(const glm::vec3& p) override { transform().SetPosition(p); }
  void PlayerDirection(float) override {}
  ContactPlayer GetContacts() const override { return {}; }

 private:
  Event<int> healthChanged_;
  Event<IInventory*> inventoryInited_;
};

// Builds one stage template. The names given in the Stage component must match the children listed
// below it, or the stage has nothing to find. The start elevator is at x = 0 and the end elevator
// at x = 20, which is what position checks in the tests rely on. The name passed in becomes the
// root object's name, from which StageIndexOf reads the location number.
inline std::string StageJson(const std::string& name) {
  return R"({"objects":[{"name":")" + name + R"(","components":[{"type":"Stage","widthStage":30,
    "startElevator":"Start","endElevator":"End","BossPlace":"BossPlace","NarrativeBossPlace":"NBoss",
    "Walls":["Wall"],"Windows":["Window"],"Background":"Bg"},{"type":"EnemyControll"}],
    "children":[{"name":"Start","position":[0,0,0]},{"name":"End","position":[20,0,0]},
      {"name":"BossPlace","position":[10,0,0]},{"name":"NBoss","position":[18,0,0]},
      {"name":"Wall","components":[{"type":"StageBlock","kind":"Wall"}]},
      {"name":"Window","components":[{"type":"StageBlock","kind":"Window","materials":["Glass","Frame"]}]},
      {"name":"Bg","components":[{"type":"StageBlock"}],"children":[
        {"name":"SmokeWhiteSoft","components":[{"type":"StageBlock","materials":["Smoke"]}]},
        {"name":"Tower","components":[{"type":"StageBlock"}]}]},
      {"name":"StarBlink"}]}]})";
}

class FlowTest : public GameTest {
 protected:
  // The tests place the hero by setting his position, so the scene needs no physics.
  bool WithPhysics() const override { return false; }
  void SetUp() override {
    // Has to run first: the services and the engine used below come from the base fixture.
    GameTest::SetUp();
    services.Install(GameTest::services());
    engine->scenes().SetBuildList({{"Start", "scenes/Start.json"},
                                   {"LVL$City$1", "x"},
                                   {"LVL$City$2", "x"},
                                   {"LVL$Industrial$3", "x"},
                                   {"LVL_REP", "x"}});
    // Nine locations for lists of eight: a list that starts at 2 still finds its templates,
    // Location 2 to Location 9.
    for (int i = 1; i <= 9; ++i) PutTemplate("Location " + std::to_string(i), StageJson("Location " + std::to_string(i)));
    // With Health 1 a single TakeDamage(1) is enough to kill the boss.
    PutTemplate("BossA", R"({"objects":[{"name":"BossA","components":[{"type":"Enemy","Health":1}]}]})");
    PutTemplate("BossB", R"({"objects":[{"name":"BossB","components":[{"type":"Enemy","Health":1}]}]})");
    // Stored under the name that the controller JSON in BuildLevel refers to, so both must change
    // together.
    auto scheme = std::make_shared<StageColorScheme>();
    scheme->WallsMat = "CityWalls";
    scheme->WindowMat = "CityWindow";
    scheme->BackgroundMat = "CityBack";
    AssetDatabase::Put("config", "TestScheme", scheme);
  }
  void PutTemplate(const std::string& name, const std::string& json) { Put(name, json); }
  // Returns eight quoted names joined by commas, without the brackets, which BuildLevel adds. For
  // first = 2 the list runs from Location 2 to Location 9.
  static std::string StageList(int first = 1) {
    std::string s;
    for (int i = 0; i < 8; ++i) {
      // Appended piece by piece: a chain of + trips GCC 12's -Wrestrict at -O3.
      if (i) s += ',';
      s += "\"Location ";
      s += std::to_string(first + i);
      s += '"';
    }
    return s;
  }
  // Builds a level scene named `sceneName` with the given controller component JSON.
  void BuildScene(const std::string& sceneName, const std::string& controllerJson) {
    // Comes before the clone, because the objects are created in scene(), which must carry this
    // name by then.
    engine->scenes().ResetActive(sceneName);
    const std::string json = R"({"objects":[
      {"name":"GameHandler","components":[{"type":"GameHandler","levelControll":"Level","Player":"Player"}]},
      {"name":"Level","components":[)" + controllerJson + R"(]},
      {"name":"Player","position":[0,0,0],"components":[{"type":"FakeHero"}]}]})";
    std::string error;
    auto t = Template::FromText(json, sceneName, error);
    ASSERT_TRUE(t) << error;
    CloneRoots(t->prototype().rootObjects(), scene());
    // The cloned GameHandler sets the singleton, so it can be read only after CloneRoots.
    handler = GameHandler::Singleton;
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on after the failure.
    ASSERT_TRUE(handler);
    level = handler->Level();
    ASSERT_TRUE(level);
  }
  void BuildLevel(const std::string& sceneName = "LVL$City$1", int firstLocation = 1) {
    BuildScene(sceneName, R"({"type":"LevelControll","player":"Player","bossPrefab":"BossA","StageColorScheme":"TestScheme","stages":[)" +
                              StageList(firstLocation) + "]}");
  }
  GameObject* hero() { return handler->Player(); }
  FakeHero* fakeHero() { return hero()->GetComponent<FakeHero>(); }
  void WalkToEnd() {
    // Puts the hero on the end elevator in one jump; a Step has to follow before the stage reacts
    // to him.
    ASSERT_TRUE(level->CurrentStage());
    hero()->transform().SetPosition(level->CurrentStage()->endElevator->position());
  }
  GameFile Saved() { return FileSystem::LoadFile(); }
  void Save(int l, int s) { FileSystem::SaveFile(GameFile{l, s}); }
  // Turns the object name Location 4 into 4. With a list that starts at 1 this is the zero-based
  // stage number plus one.
  int StageIndexOf(Stage* s) { return GameHandler::LocationNumber(s->gameObject().name); }

  RecordingServices services;
  // Both point into the active scene. BuildScene sets them anew, and after a ResetActive they must
  // not be used until it has.
  GameHandler* handler = nullptr;
  BaseLevel* level = nullptr;
};

}  // namespace kf::test
