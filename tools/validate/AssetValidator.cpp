#include "AssetValidator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "core/LevelControll.h"
#include "core/LevelRepeat.h"
#include "core/MenuControll.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StageColorScheme.h"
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
  void Fail(const std::string& m) { problems.push_back(m); }

  void CheckScheme(const std::string& where, const StageColorScheme* s) {
    if (!s) return;
    for (const std::string* m : {&s->WallstripesMat, &s->WallsMat, &s->FloorMat, &s->ElevatorDoorsMat,
                                 &s->ElevatorFramesMat, &s->BalksMat, &s->BackgroundMat, &s->SkyboxMat})
      if (m->empty() || !AssetDatabase::Exists("material", *m))
        Fail(where + ": colour scheme " + s->assetName() + " names a missing material \"" + *m + "\"");
    if (!s->WindowMat.empty() && !AssetDatabase::Exists("material", s->WindowMat))
      Fail(where + ": colour scheme " + s->assetName() + " names a missing window material \"" + s->WindowMat + "\"");
  }

  void CheckStages(const std::string& where, const std::vector<AssetRef<Template>>& stages) {
    if (stages.size() != BaseLevel::StageCountOnLevel)
      Fail(where + " has " + std::to_string(stages.size()) + " stage templates, not 8");
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const std::string at = where + " stage " + std::to_string(i);
      if (!stages[i]) {
        Fail(at + ": missing template");
        continue;
      }
      const std::string name = stages[i]->root() ? stages[i]->root()->name : stages[i]->assetName();
      if (GameHandler::LocationNumber(name) < 0) Fail(at + ": template \"" + name + "\" yields no location number");
      Stage* s = stages[i]->root() ? stages[i]->root()->GetComponent<Stage>() : nullptr;
      if (!s) {
        Fail(at + ": template \"" + name + "\" has no Stage on its root");
        continue;
      }
      if (!s->startElevator || !s->endElevator) {
        Fail(at + ": \"" + name + "\" lacks a start or end elevator place");
        continue;
      }
      const float run = std::abs(s->endElevator->position().x - s->startElevator->position().x);
      if (run < 20 || run > 40) Fail(at + ": \"" + name + "\" elevators are " + std::to_string(run) + " units apart");
      if (!s->BossPlace || !s->NarrativeBossPlace) Fail(at + ": \"" + name + "\" lacks a boss place");
      if (!s->Background) Fail(at + ": \"" + name + "\" has no background");
    }
  }

  void Run(const std::string& dir) {
    AssetDatabase::SetRoot(dir);
    auto text = Files::ReadAll(dir + "/build.json");
    if (!text) return Fail("no build.json in " + dir);
    Json build = Json::parse(*text, nullptr, false);
    if (build.is_discarded() || !build.contains("scenes") || !build["scenes"].is_array())
      return Fail("build.json is not a scene list");
    std::vector<std::pair<std::string, std::string>> scenes;
    for (auto& s : build["scenes"]) {
      if (!s.is_object() || !s.contains("name") || !s.contains("file")) return Fail("build.json: a scene lacks name or file");
      scenes.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    if (scenes.empty()) return Fail("build.json lists no scenes");

    std::vector<int> numbers;
    int repeats = 0;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      auto& [name, file] = scenes[i];
      std::string error;
      auto t = Template::FromFile(dir + "/" + file, error);
      if (!t) {
        Fail("scene " + name + " does not load: " + error);
        continue;
      }
      if (i == 0 && !FindIn<MenuControll>(*t)) Fail("the start scene " + name + " has no MenuControll");
      const auto level = SceneLoad::ParseLevelName(name);
      if (level) numbers.push_back(level->NumerLevel);
      const bool repeat = name.find("REP") != std::string::npos;
      repeats += repeat;
      if (auto* lc = FindIn<LevelControll>(*t)) {
        if (!level) Fail("scene " + name + " has a level controller but its name is no level name");
        CheckStages("level scene " + name, lc->GetStages());
        CheckScheme("level scene " + name, lc->StageColorScheme().get());
        if (!lc->bossPrefab()) Fail("level scene " + name + " has no boss template");
      }
      if (auto* lr = FindIn<LevelRepeat>(*t)) {
        if (!repeat) Fail("scene " + name + " has the repeat controller but no \"REP\" in its name");
        if (lr->LevelStages().size() < 2)
          Fail("repeat scene " + name + " has " + std::to_string(lr->LevelStages().size()) +
               " stage sets; it needs at least 2 stage sets");
        if (lr->Bosses().size() < 2)
          Fail("repeat scene " + name + " has " + std::to_string(lr->Bosses().size()) + " bosses; it needs at least 2");
        for (std::size_t k = 0; k < lr->LevelStages().size(); ++k) {
          const auto& set = lr->LevelStages()[k];
          if (!set) {
            Fail("repeat scene " + name + ": stage set " + std::to_string(k) + " is missing");
            continue;
          }
          CheckStages("repeat stage set " + set->assetName(), set->Stages);
          CheckScheme("repeat stage set " + set->assetName(), set->StageColorScheme.get());
        }
        for (auto& b : lr->Bosses())
          if (!b) Fail("repeat scene " + name + " names a missing boss template");
      }
      if ((level || repeat) && !FindIn<GameHandler>(*t)) Fail("scene " + name + " has no GameHandler");
    }
    for (std::size_t k = 0; k < numbers.size(); ++k)
      if (numbers[k] != static_cast<int>(k) + 1) {
        Fail("level numbers must run 1 to N in build order without gaps");
        break;
      }
    if (numbers.empty()) Fail("the build has no level scenes");
    if (repeats < 1) Fail("the build has no repeat scene (a name containing \"REP\")");
    if (!AssetDatabase::Exists("config", "Japan3ColorScheme")) Fail("there is no Japan3ColorScheme colour scheme");
  }
};

}  // namespace

std::vector<std::string> ValidateAssets(const std::string& assetsDir) {
  Checker c;
  c.Run(assetsDir);
  return c.problems;
}

}  // namespace kf
