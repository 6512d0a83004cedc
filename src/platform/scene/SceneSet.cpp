/*
 * Keeps one active scene that can be swapped and one that outlives the swap, and turns load
 * requests into a single pending name. Both LoadScene overloads check the build list before
 * storing the name, and a later request overwrites an earlier one. ProcessPendingLoad then hands
 * the name to LoadSceneNow, which is virtual; the version here loads nothing and reports failure.
 */
#include "platform/scene/SceneSet.h"

#include "platform/log/Log.h"

namespace kf {
namespace {
SceneSet* g_current = nullptr;
}

SceneSet* SceneSet::Current() { return g_current; }
void SceneSet::Bind(SceneSet* set) { g_current = set; }

SceneSet::SceneSet()
    : active_(std::make_unique<Scene>("Untitled", true, this)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true, this)) {}

SceneSet::~SceneSet() {
  // The active scene goes first: persistent objects may be referenced by it.
  active_.reset();
  persistent_.reset();
}

std::vector<Scene*> SceneSet::loaded() { return {active_.get(), persistent_.get()}; }

Scene& SceneSet::ReplaceActive(const std::string& name) {
  // Cleared while active_ still points at the old scene, so code that runs during teardown can
  // still call active().
  active_->Clear();
  active_ = std::make_unique<Scene>(name, true, this);
  return *active_;
}

Scene& SceneSet::ResetActive(const std::string& name) { return ReplaceActive(name); }

void SceneSet::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Only a root can be handed to MoveRootTo, so a child leaves its parent first, keeping its world
  // pose.
  if (go->transform().parent()) go->transform().SetParent(nullptr);
  if (go->scene() && go->scene() != persistent_.get()) go->scene()->MoveRootTo(go, *persistent_);
}

int SceneSet::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneSet::NameOfBuildIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(build_.size())) return "";
  return build_[static_cast<std::size_t>(index)].name;
}

void SceneSet::LoadScene(const std::string& name) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("no scene named \"", name, "\" in the build's scene list");
    return;
  }
  pending_ = name;
}

void SceneSet::LoadScene(int buildIndex) {
  const std::string name = NameOfBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("no scene at build index ", buildIndex);
    return;
  }
  pending_ = name;
}

bool SceneSet::ProcessPendingLoad() {
  if (!pending_) return false;
  std::string name = *pending_;
  // Emptied before loading, so a LoadScene call made during the load stays pending for the next
  // round.
  pending_.reset();
  return LoadSceneNow(name);
}

bool SceneSet::LoadSceneNow(const std::string& name) {
  Log::Error("cannot load the scene \"", name, "\": no scene loader runs");
  return false;
}

}  // namespace kf
