/*
 * Keeps one active scene beside a persistent one and swaps the active scene on request, using the
 * names and files in build.json. The build list must be read first, since loads are checked
 * against it. LoadScene stores a request, ProcessPendingLoad carries it out, and LoadSceneNow
 * builds the template, clears the old scene and clones the roots into a new one.
 */
#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  // The active scene goes first: persistent objects may be referenced by it.
  active_.reset();
  persistent_.reset();
}

std::vector<Scene*> SceneManager::loaded() { return {active_.get(), persistent_.get()}; }

bool SceneManager::LoadBuildList() {
  const std::string path = AssetDatabase::Root() + "/build.json";
  auto text = Files::ReadAll(path);
  if (!text) {
    Log::Error("scene list missing: ", path);
    return false;
  }
  try {
    auto j = Json::parse(*text);
    // The list is filled aside, so a missing key or wrong type, which throws, leaves the former
    // list in use.
    std::vector<BuildScene> list;
    for (auto& s : j.at("scenes")) list.push_back({s.at("name").get<std::string>(), s.at("file").get<std::string>()});
    build_ = std::move(list);
    return true;
  } catch (const std::exception& e) {
    Log::Error("scene list ", path, " is broken: ", e.what());
    return false;
  }
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOfBuildIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(build_.size())) return "";
  return build_[index].name;
}

void SceneManager::LoadScene(const std::string& name) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("no scene named \"", name, "\" in the build's scene list");
    return;
  }
  // A later call in the meantime overwrites this, so the last valid request wins.
  pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
  const std::string name = NameOfBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("no scene at build index ", buildIndex);
    return;
  }
  pending_ = name;
}

bool SceneManager::ProcessPendingLoad() {
  if (!pending_) return false;
  std::string name = *pending_;
  // Cleared before loading, so a LoadScene call made by a hook during the load is kept for the
  // next turn.
  pending_.reset();
  return LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("no scene named \"", name, "\" in the build's scene list");
    return false;
  }
  std::string error;
  // The file is read before anything is torn down, so a failed load leaves the current scene in
  // place.
  auto tpl = Template::FromFile(AssetDatabase::Root() + "/" + build_[index].file, error);
  if (!tpl) {
    Log::Error("scene \"", name, "\" did not load: ", error);
    return false;
  }
  sceneUnloading.Invoke(*active_);
  active_->Clear();
  active_ = std::make_unique<Scene>(name);
  active_->buildIndex = index;
  CloneRoots(tpl->prototype().rootObjects(), *active_);
  sceneLoaded.Invoke(*active_);
  Log::Info("scene \"", name, "\" loaded");
  return true;
}

Scene& SceneManager::ResetActive(const std::string& name) {
  sceneUnloading.Invoke(*active_);
  active_->Clear();
  active_ = std::make_unique<Scene>(name);
  return *active_;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // MoveRootTo needs a root: a child moved with its parent left behind would tie two scenes
  // together.
  if (go->transform().parent()) go->transform().SetParent(nullptr);
  if (go->scene() && go->scene() != persistent_.get()) go->scene()->MoveRootTo(go, *persistent_);
}

}  // namespace kf
