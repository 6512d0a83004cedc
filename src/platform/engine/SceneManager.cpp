/*
 * Reads the build's scene list and replaces the active scene with one cloned from a template file.
 * LoadSceneNow looks names up in that list, so the list must be set first. A failed load leaves
 * its reason in loadError_ and in the log.
 */
#include "platform/engine/SceneManager.h"

#include "platform/assets/JsonFile.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

bool SceneManager::LoadBuildList() {
  const std::string path = AssetDatabase::Root() + "/build.json";
  if (!Files::Exists(path)) {
    loadError_ = "the scene list " + path + " is missing";
    Log::Error(loadError_);
    return false;
  }
  std::string error;
  const auto parsed = ReadJsonFile(path, error);
  if (!parsed) {
    loadError_ = "the scene list is broken: " + error;
    Log::Error(loadError_);
    return false;
  }
  try {
    const Json& j = *parsed;
    // Filled aside, so an entry without a name or file throws before SetBuildList and the previous
    // list stays.
    std::vector<BuildScene> list;
    for (auto& s : j.at("scenes")) list.push_back({s.at("name").get<std::string>(), s.at("file").get<std::string>()});
    SetBuildList(std::move(list));
    return true;
  } catch (const std::exception& e) {
    loadError_ = "the scene list " + path + " is broken: " + e.what();
    Log::Error(loadError_);
    return false;
  }
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    loadError_ = "no scene named \"" + name + "\" in the build's scene list";
    Log::Error(loadError_);
    return false;
  }
  std::string error;
  // Read before anything is unloaded: a broken file leaves the current scene in place and raises
  // no event.
  auto tpl = Template::FromFile(AssetDatabase::Root() + "/" + buildList()[static_cast<std::size_t>(index)].file, error);
  if (!tpl) {
    loadError_ = "scene \"" + name + "\" did not load: " + error;
    Log::Error(loadError_);
    return false;
  }
  loadError_.clear();
  sceneUnloading.Invoke(active());
  Scene& scene = ReplaceActive(name);
  scene.buildIndex = index;
  CloneRoots(tpl->prototype().rootObjects(), scene);
  // Raised after cloning, so handlers find the scene's objects and buildIndex already there.
  sceneLoaded.Invoke(scene);
  Log::Info("scene \"", name, "\" loaded");
  return true;
}

Scene& SceneManager::ResetActive(const std::string& name) {
  sceneUnloading.Invoke(active());
  return ReplaceActive(name);
}

}  // namespace kf
