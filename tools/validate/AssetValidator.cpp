#include "AssetValidator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <optional>

#include "StageLayout.h"
#include "StageRules.h"

#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LevelControll.h"
#include "core/LevelRepeat.h"
#include "core/MenuControll.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StageColorScheme.h"
#include "economy/ChestItem.h"
#include "economy/WoodChest.h"
#include "enemies/BreakableWall.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/IShooter.h"
#include "enemies/RaycastWeapon.h"
#include "enemies/Shatterable.h"
#include "enemies/Shell.h"
#include "enemies/ShellController.h"
#include "enemies/Weapon.h"
#include "narrative/DialogueDataController.h"
#include "narrative/FTUE.h"
#include "platform/assets/Resources.h"
#include "player/Player.h"
#include "platform/physics/Collider.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

template <class T>
T* FindIn(const Template& t) {
  for (auto& go : t.prototype().objects())
    if (auto* c = go->GetComponent<T>()) return c;
  return nullptr;
}

class Checker {
 public:
  std::vector<std::string> problems;
  std::string root;

  // A problem of the data set as a whole, or one whose file has no better place.
  void Fail(const std::string& m) { problems.push_back(m); }
  // A problem in `file`, placed at the first line that holds `needle` (the first line if none does):
  // "file:line: message", the file named as the assets folder was given.
  void FailAt(const std::string& file, const std::string& needle, const std::string& m) {
    problems.push_back(file + ":" + std::to_string(LineOf(file, needle)) + ": " + m);
  }
  int LineOf(const std::string& file, const std::string& needle) {
    auto it = texts_.find(file);
    if (it == texts_.end()) it = texts_.emplace(file, Files::ReadAll(file).value_or("")).first;
    const std::string& text = it->second;
    const auto at = needle.empty() ? std::string::npos : text.find(needle);
    if (at == std::string::npos) return 1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }
  static std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
  static std::string EnvName(EnvVisualType e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < EnumNames<EnvVisualType>::count ? EnumNames<EnvVisualType>::names[i] : std::to_string(i);
  }
  // The environment a level scene's name gives between its two "$" (LVL$Japan$4), if it names one.
  static std::optional<EnvVisualType> EnvOfLevelName(const Level& level) {
    const std::string comment = level.FullName.substr(
        static_cast<std::size_t>(level.StartIndexComent) + 1,
        static_cast<std::size_t>(level.EndIndexComent - level.StartIndexComent - 1));
    for (int i = 0; i < EnumNames<EnvVisualType>::count; ++i)
      if (comment == EnumNames<EnvVisualType>::names[i]) return static_cast<EnvVisualType>(i);
    return std::nullopt;
  }

 private:
  std::map<std::string, std::string> texts_;  // the files read for line numbers
  std::set<std::string> schemes_;             // the colour schemes the levels use

 public:

  void CheckScheme(const std::string& where, const StageColorScheme* s) {
    if (!s) return;
    schemes_.insert(s->assetName());
    const std::string file = AssetDatabase::PathOf("config", s->assetName());
    for (const std::string* m : {&s->WallstripesMat, &s->WallsMat, &s->FloorMat, &s->ElevatorDoorsMat,
                                 &s->ElevatorFramesMat, &s->BalksMat, &s->BackgroundMat, &s->SkyboxMat})
      if (m->empty() || !AssetDatabase::Exists("material", *m))
        FailAt(file, Quoted(*m), where + ": colour scheme " + s->assetName() + " names a missing material \"" + *m + "\"");
    if (!s->WindowMat.empty() && !AssetDatabase::Exists("material", s->WindowMat))
      FailAt(file, Quoted(s->WindowMat),
             where + ": colour scheme " + s->assetName() + " names a missing window material \"" + s->WindowMat + "\"");
  }

  // A fight stage holds this many enemies: fewer is no fight, more is a wall of fire.
  static constexpr int MinFightEnemies = 2, MaxFightEnemies = 5;

  // Every level's opening (stage 1) and boss stage (stage 8) has its own dialogue, found as the
  // game finds it, and every line has a speaker and both its English and its Russian text.
  void CheckDialogues(const std::vector<int>& levels) {
    const auto text = Resources::LoadText(DialogueDataController::FileName);
    const std::string file = root + "/resources/" + DialogueDataController::FileName + ".json";
    if (!text) return Fail(root + ": there is no DialogueData text asset (resources/DialogueData.json)");
    DialogueData data;
    std::vector<std::string> problems;
    if (!DialogueDataController::Parse(*text, file, data, problems)) return FailAt(file, "", "DialogueData cannot be read");
    for (const std::string& p : problems) FailAt(file, "", p);
    for (const StageDialogueData& e : data.StagesDialogueData) {
      const std::string at = "dialogue of level " + std::to_string(e.Level) + " stage " + std::to_string(e.Stage);
      const std::string needle = "\"Level\": " + std::to_string(e.Level);
      if (e.Replicas.empty()) FailAt(file, needle, at + " has no lines");
      for (std::size_t k = 0; k < e.Replicas.size(); ++k) {
        const Replica& r = e.Replicas[k];
        const std::string line = at + " line " + std::to_string(k + 1);
        if (r.Author != "Player" && r.Author != "Boss")
          FailAt(file, needle, line + ": the speaker \"" + r.Author + "\" is neither Player nor Boss");
        if (r.EnText.empty()) FailAt(file, needle, line + " has no English text");
        if (r.RuText.empty()) FailAt(file, needle, line + " has no Russian text");
      }
    }
    // An authored level has its own two dialogues, and the game's lookup (which cycles the
    // levels past the authored ones through the data) finds them for it.
    for (int level : levels)
      for (int stage : {0, BaseLevel::StageCountOnLevel - 1}) {
        const StageDialogueData* own = nullptr;
        for (const StageDialogueData& e : data.StagesDialogueData)
          if (e.Level == level && e.Stage == stage + 1 && !own) own = &e;
        if (!own)
          FailAt(file, "", "level " + std::to_string(level) + " has no dialogue for stage " + std::to_string(stage + 1));
        else if (BaseLevel::FindStageDialogue(data, level, stage) != own)
          FailAt(file, "\"Level\": " + std::to_string(level),
                 "the game finds another dialogue than level " + std::to_string(level) + "'s own for stage " +
                     std::to_string(stage + 1) + " (the data must hold every level's two entries, once)");
      }
  }

  // The hero kicks up one dust poof per colour scheme a level uses.
  void CheckDustPoofs() {
    if (!AssetDatabase::Exists(Template::kAssetKind, "Hero")) return;
    auto hero = std::dynamic_pointer_cast<Template>(AssetDatabase::Load(Template::kAssetKind, "Hero"));
    const Player* player = hero ? FindIn<Player>(*hero) : nullptr;
    if (!player) return;
    const std::string file = AssetDatabase::PathOf(Template::kAssetKind, "Hero");
    for (const std::string& scheme : schemes_) {
      int n = 0;
      for (const auto& e : player->colorSchemesDustPoof)
        if (e.ColorScheme == scheme) {
          ++n;
          if (!e.dustPoof) FailAt(file, Quoted(scheme), "the hero's dust poof for " + scheme + " is a missing template");
        }
      if (n != 1)
        FailAt(file, "colorSchemesDustPoof",
               "the hero has " + std::to_string(n) + " dust poofs for the colour scheme " + scheme + ", not one");
    }
  }

  // An enemy is armed: a weapon with a shooter beside it, and a shell if the weapon fires one.
  void CheckEnemy(const std::string& file, const std::string& at, const std::string& owner, const Enemy& e) {
    const std::string who = at + ": enemy \"" + e.gameObject().name + "\" of \"" + owner + "\"";
    const std::string needle = Quoted(e.gameObject().name);
    if (e.Health < 1) FailAt(file, needle, who + " has no health (" + std::to_string(e.Health) + ")");
    const Weapon* w = e.weapon.get();
    if (!w) return FailAt(file, needle, who + " has no weapon");
    if (!ShooterOn(w->gameObject())) FailAt(file, needle, who + ": its weapon has no shooter beside it");
    if (dynamic_cast<const RaycastWeapon*>(w)) return;
    const auto shell = w->GetShell();
    if (!shell) return FailAt(file, needle, who + ": its weapon fires no shell (no shell template)");
    if (!shell->root() || !shell->root()->GetComponent<Shell>())
      FailAt(file, needle, who + ": its shell template \"" + shell->assetName() + "\" has no Shell on its root");
  }

  // The stage's enemies (a fight stage holds 2 to 5), its enemy list and its breakables.
  void CheckFight(const std::string& stageFile, const std::string& at, const Template& t, bool fight) {
    const std::string name = t.root() ? t.root()->name : t.assetName();
    if (!t.root() || !t.root()->GetComponent<EnemyControll>() || !t.root()->GetComponent<ShellController>())
      FailAt(stageFile, "\"type\": \"Stage\"", at + ": \"" + name + "\" has no EnemyControll and ShellController on its root");
    int enemies = 0;
    for (auto& go : t.prototype().objects()) {
      if (auto* e = go->GetComponent<Enemy>()) {
        ++enemies;
        CheckEnemy(stageFile, at, name, *e);
      }
      if (auto* w = go->GetComponent<BreakableWall>())
        if (w->_rigidbodies.empty() || w->_colliders.empty())
          FailAt(stageFile, Quoted(go->name), at + ": breakable wall \"" + go->name + "\" has no debris");
      if (auto* g = go->GetComponent<Shatterable>())
        if (g->colliders.empty() || g->renderers.empty())
          FailAt(stageFile, Quoted(go->name), at + ": \"" + go->name + "\" breaks but has no colliders or renderers");
    }
    if (fight && (enemies < MinFightEnemies || enemies > MaxFightEnemies))
      FailAt(stageFile, Quoted(name), at + ": the fight stage \"" + name + "\" has " + std::to_string(enemies) +
                                          " enemies; a fight holds " + std::to_string(MinFightEnemies) + " to " +
                                          std::to_string(MaxFightEnemies));
  }

  // Scenery is for the eye only: the skyline under the stage's Background and the room's Props.
  // A collider there would stop flights and shots on something the player reads as backdrop.
  void CheckScenery(const std::string& stageFile, const std::string& at, const Stage& stage) {
    std::vector<const GameObject*> roots;
    if (const GameObject* b = stage.Background.get()) roots.push_back(b);
    for (const Transform* c : stage.gameObject().transform().children())
      if (c->gameObject().name == "Props") roots.push_back(&c->gameObject());
    for (const GameObject* r : roots)
      for (const Collider* c : r->GetComponentsInChildren<Collider>(true))
        FailAt(stageFile, Quoted(c->gameObject().name),
               at + ": scenery \"" + c->gameObject().name + "\" under \"" + r->name +
                   "\" has a collider; scenery must never stop a flight");
  }

  // The first-time tutorial: the first level holds it on one of its fights, once (without it a
  // new player's inventory would be emptied at every start of the game). Its floor may come back
  // in later levels, where a returning player finds it put away. Every tutorial stage has one
  // FTUE whose chest is a wood chest holding a hammer that the drop table leaves alone, whose
  // wall is a hammer wall, and whose two fingers are set.
  void CheckTutorial(const std::string& file, const std::string& where, const std::vector<AssetRef<Template>>& stages,
                     bool firstLevel) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < stages.size(); ++i) {
      if (!stages[i]) continue;
      std::vector<const FTUE*> ftues;
      for (auto& go : stages[i]->prototype().objects())
        if (auto* f = go->GetComponent<FTUE>()) ftues.push_back(f);
      if (ftues.empty()) continue;
      at.push_back(i);
      const std::string stageFile = AssetDatabase::PathOf("template", stages[i]->assetName());
      const std::string here = where + " stage " + std::to_string(i);
      if (ftues.size() > 1)
        FailAt(stageFile, "\"FTUE\"", here + ": " + std::to_string(ftues.size()) + " tutorials on one stage; it takes one");
      if (firstLevel && (i < 1 || i + 1 >= stages.size()))
        FailAt(stageFile, "\"FTUE\"", here + ": the tutorial stands on a stage that is no fight (stages 1 to 6)");
      const FTUE& f = *ftues.front();
      const GameObject* chestObject = f._chest.get();
      const WoodChest* chest = chestObject ? chestObject->GetComponent<WoodChest>() : nullptr;
      if (!chest)
        FailAt(stageFile, "\"_chest\"", here + ": the tutorial's chest is no wood chest");
      else if (!dynamic_cast<const HammerChestItem*>(chest->Item()))
        FailAt(stageFile, "\"_chest\"", here + ": the tutorial chest \"" + chestObject->name + "\" holds no hammer");
      else if (!chest->KeepLayoutItem)
        FailAt(stageFile, "\"_chest\"", here + ": the tutorial chest \"" + chestObject->name +
                                             "\" does not keep its hammer (KeepLayoutItem): the drop table would take it");
      const GameObject* wallObject = f._breakableWall.get();
      if (!wallObject || !wallObject->GetComponent<BreakableWall>())
        FailAt(stageFile, "\"_breakableWall\"", here + ": the tutorial's wall is no hammer wall");
      if (!f._fingerOnChest || !f._fingerOnWall)
        FailAt(stageFile, "\"FTUE\"", here + ": the tutorial lacks its finger on the chest or on the wall");
    }
    if (firstLevel && at.empty())
      FailAt(file, "\"stages\"", where + " holds no first-time tutorial; a new player could never finish it");
    if (firstLevel && at.size() > 1)
      FailAt(file, "\"stages\"", where + " holds the first-time tutorial on " + std::to_string(at.size()) +
                                     " stages; a level holds it once");
  }

  void CheckBoss(const std::string& file, const std::string& where, const Template& boss) {
    const Enemy* e = boss.root() ? boss.root()->GetComponent<Enemy>() : nullptr;
    const std::string bossFile = AssetDatabase::PathOf("template", boss.assetName());
    if (!e) return FailAt(bossFile, "", where + ": the boss template \"" + boss.assetName() + "\" has no Enemy on its root");
    CheckEnemy(bossFile, where, boss.assetName(), *e);
  }

  // `file` is the scene or stage-set file that lists the stages.
  // A stage's own props and skyline are built for one environment; under another environment's
  // colour scheme the floor would show, say, pagodas through an office window.
  void CheckStages(const std::string& file, const std::string& where, const std::vector<AssetRef<Template>>& stages,
                   const StageColorScheme* scheme) {
    if (stages.size() != BaseLevel::StageCountOnLevel)
      FailAt(file, "\"stages\"", where + " has " + std::to_string(stages.size()) + " stage templates, not 8");
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const std::string at = where + " stage " + std::to_string(i);
      if (!stages[i]) {
        FailAt(file, "\"stages\"", at + ": missing template");
        continue;
      }
      const std::string name = stages[i]->root() ? stages[i]->root()->name : stages[i]->assetName();
      const std::string stageFile = AssetDatabase::PathOf("template", stages[i]->assetName());
      if (GameHandler::LocationNumber(name) < 0)
        FailAt(stageFile, Quoted(name), at + ": template \"" + name + "\" yields no location number");
      Stage* s = stages[i]->root() ? stages[i]->root()->GetComponent<Stage>() : nullptr;
      if (!s) {
        FailAt(stageFile, Quoted(name), at + ": template \"" + name + "\" has no Stage on its root");
        continue;
      }
      if (!s->startElevator || !s->endElevator) {
        FailAt(stageFile, "\"type\": \"Stage\"", at + ": \"" + name + "\" lacks a start or end elevator place");
        continue;
      }
      const float run = std::abs(s->endElevator->position().x - s->startElevator->position().x);
      if (run < 20 || run > 40)
        FailAt(stageFile, "\"endElevator\"",
               at + ": \"" + name + "\" elevators are " + std::to_string(run) + " units apart");
      if (!s->BossPlace || !s->NarrativeBossPlace)
        FailAt(stageFile, "\"type\": \"Stage\"", at + ": \"" + name + "\" lacks a boss place");
      if (!s->Background) FailAt(stageFile, "\"type\": \"Stage\"", at + ": \"" + name + "\" has no background");
      if (scheme && s->EnvVisualType != scheme->envVisualType)
        FailAt(stageFile, "\"EnvVisualType\"",
               at + ": \"" + name + "\" is a " + EnvName(s->EnvVisualType) + " stage under the " +
                   EnvName(scheme->envVisualType) + " colour scheme " + scheme->assetName());
      CheckScenery(stageFile, at, *s);
      // Stages 1 to 6 are the fights; the opening and the boss stage may hold enemies but need none.
      CheckFight(stageFile, at, *stages[i], i >= 1 && i + 1 < stages.size());
    }
  }

  // Every floor layout keeps the rules that make it fair to play from a standstill. A layout
  // stagegen cannot read is stagegen's to report (its own test names it); here it is skipped.
  void CheckLayouts(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> layouts;
    for (auto it = fs::directory_iterator(fs::path(dir) / "templates" / "stages" / "layouts", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".stage") layouts.push_back(it->path());
    std::sort(layouts.begin(), layouts.end());
    for (const fs::path& p : layouts) {
      const auto text = Files::ReadAll(p.string());
      stagegen::Layout layout;
      std::string error;
      if (!text || !stagegen::ParseLayout(*text, p.string(), layout, error)) continue;
      for (std::string& m : stagegen::CheckPlayRules(layout, p.string())) problems.push_back(std::move(m));
    }
  }

  void Run(const std::string& dir) {
    root = dir;
    AssetDatabase::SetRoot(dir);
    CheckLayouts(dir);
    const std::string buildFile = dir + "/build.json";
    if (!Files::Exists(buildFile)) return Fail("no build.json in " + dir);
    std::string error;
    const auto parsed = ReadJsonFile(buildFile, error);
    if (!parsed) return Fail(error);
    const Json& build = *parsed;
    if (!build.contains("scenes") || !build["scenes"].is_array())
      return FailAt(buildFile, "", "build.json is not a scene list (no \"scenes\" array)");
    std::vector<std::pair<std::string, std::string>> scenes;
    for (auto& s : build["scenes"]) {
      if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
          !s["file"].is_string())
        return FailAt(buildFile, "\"scenes\"", "build.json: a scene lacks its name or file");
      scenes.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    if (scenes.empty()) return FailAt(buildFile, "\"scenes\"", "build.json lists no scenes");

    std::vector<int> numbers;
    int repeats = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      auto& [name, file] = scenes[i];
      const std::string sceneFile = dir + "/" + file;
      auto t = Template::FromFile(sceneFile, error);
      if (!t) {
        Fail(error + " (scene " + name + ")");
        continue;
      }
      if (i == 0 && !FindIn<MenuControll>(*t)) FailAt(sceneFile, "", "the start scene " + name + " has no MenuControll");
      const auto level = SceneLoad::ParseLevelName(name);
      if (level) numbers.push_back(level->NumerLevel);
      const bool repeat = name.find("REP") != std::string::npos;
      // The build lists the authored levels in play order and then the repeat scene, which the game
      // plays for every level past them: a level behind it is a scene list edited by mistake.
      if (level && repeats > 0)
        FailAt(buildFile, Quoted(name), "level scene " + name + " is listed after the repeat scene; the repeat scene comes last");
      repeats += repeat;
      if (auto* lc = FindIn<LevelControll>(*t)) {
        if (!level) FailAt(sceneFile, "LevelControll", "scene " + name + " has a level controller but its name is no level name");
        const StageColorScheme* scheme = lc->StageColorScheme().get();
        if (!scheme) FailAt(sceneFile, "LevelControll", "level scene " + name + " has no colour scheme");
        CheckStages(sceneFile, "level scene " + name, lc->GetStages(), scheme);
        CheckTutorial(sceneFile, "level scene " + name, lc->GetStages(), level && level->NumerLevel == 1);
        CheckScheme("level scene " + name, scheme);
        if (level) {
          const auto env = EnvOfLevelName(*level);
          if (!env)
            FailAt(buildFile, Quoted(name), "level scene " + name + " names no environment between its \"$\" (City, Industrial or Japan)");
          else if (scheme && scheme->envVisualType != *env)
            FailAt(sceneFile, "StageColorScheme", "level scene " + name + " is a " + EnvName(*env) + " level but its colour scheme " +
                                                      scheme->assetName() + " is " + EnvName(scheme->envVisualType));
        }
        if (!lc->bossPrefab()) FailAt(sceneFile, "LevelControll", "level scene " + name + " has no boss template");
        else CheckBoss(sceneFile, "level scene " + name, *lc->bossPrefab());
      }
      if (auto* lr = FindIn<LevelRepeat>(*t)) {
        if (!repeat) FailAt(sceneFile, "LevelRepeat", "scene " + name + " has the repeat controller but no \"REP\" in its name");
        if (lr->LevelStages().size() < 2)
          FailAt(sceneFile, "LevelRepeat", "repeat scene " + name + " has " + std::to_string(lr->LevelStages().size()) +
                                               " stage sets; it needs at least 2 stage sets");
        if (lr->Bosses().size() < 2)
          FailAt(sceneFile, "LevelRepeat",
                 "repeat scene " + name + " has " + std::to_string(lr->Bosses().size()) + " bosses; it needs at least 2");
        for (std::size_t k = 0; k < lr->LevelStages().size(); ++k) {
          const auto& set = lr->LevelStages()[k];
          if (!set) {
            FailAt(sceneFile, "LevelRepeat", "repeat scene " + name + ": stage set " + std::to_string(k) + " is missing");
            continue;
          }
          CheckStages(AssetDatabase::PathOf("config", set->assetName()), "repeat stage set " + set->assetName(), set->Stages,
                      set->StageColorScheme.get());
          CheckScheme("repeat stage set " + set->assetName(), set->StageColorScheme.get());
        }
        for (auto& b : lr->Bosses()) {
          if (!b) FailAt(sceneFile, "LevelRepeat", "repeat scene " + name + " names a missing boss template");
          else CheckBoss(sceneFile, "repeat scene " + name, *b);
        }
      }
      // Every level opens with a dialogue between the hero and the boss: a scene without their two
      // bubble templates loses every line of it.
      if (auto* bl = FindIn<BaseLevel>(*t)) {
        if (!bl->playerReplicaUiPrefab)
          FailAt(sceneFile, "LevelControll", "level scene " + name + " has no hero speech bubble (playerReplicaUiPrefab)");
        if (!bl->bossReplicaUiPrefab)
          FailAt(sceneFile, "LevelControll", "level scene " + name + " has no boss speech bubble (bossReplicaUiPrefab)");
      }
      if ((level || repeat) && !FindIn<GameHandler>(*t)) FailAt(sceneFile, "", "scene " + name + " has no GameHandler");
    }
    for (std::size_t k = 0; k < numbers.size(); ++k)
      if (numbers[k] != static_cast<int>(k) + 1) {
        FailAt(buildFile, "\"scenes\"", "level numbers must run 1 to N in build order without gaps");
        break;
      }
    if (numbers.empty()) FailAt(buildFile, "\"scenes\"", "the build has no level scenes");
    if (repeats < 1) FailAt(buildFile, "\"scenes\"", "the build has no repeat scene (a name containing \"REP\")");
    if (repeats > 1)
      FailAt(buildFile, "REP", "the build has " + std::to_string(repeats) + " repeat scenes; the game plays one");
    if (!AssetDatabase::Exists("config", "Japan3ColorScheme"))
      Fail(dir + ": there is no Japan3ColorScheme colour scheme");
    CheckDialogues(numbers);
    CheckDustPoofs();
  }
};

}  // namespace

std::vector<std::string> ValidateAssets(const std::string& assetsDir) {
  Checker c;
  c.Run(assetsDir);
  return c.problems;
}

}  // namespace kf
