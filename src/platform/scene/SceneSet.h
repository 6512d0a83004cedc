#pragma once
// The loaded scenes of a running engine: the active one and the persistent one
// that holds the objects kept across loads, and the registry of services their
// components meet through. The engine binds its set here for its life, so
// scene-level calls that name no scene (find by type, keep across loads) work
// without knowing the engine.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

// The build's scene list: index 0 is the start scene.
struct BuildScene {
  std::string name;
  std::string file;  // relative to the assets folder
};

class SceneSet {
 public:
  SceneSet();
  virtual ~SceneSet();
  SceneSet(const SceneSet&) = delete;
  SceneSet& operator=(const SceneSet&) = delete;

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }
  // Active first, then the persistent scene.
  std::vector<Scene*> loaded();

  // Replaces the active scene with an empty one of that name (its objects are destroyed first).
  virtual Scene& ResetActive(const std::string& name = "Untitled");
  void DontDestroyOnLoad(GameObject* go);

  ServiceLocator& services() { return services_; }

  // The build's scene list.
  void SetBuildList(std::vector<BuildScene> list) { build_ = std::move(list); }
  const std::vector<BuildScene>& buildList() const { return build_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
  int BuildIndexOf(const std::string& name) const;
  std::string NameOfBuildIndex(int index) const;

  // Deferred to the end of the frame. Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  bool loadPending() const { return pending_.has_value(); }
  // Runs a pending load now (the engine calls this at the end of a frame).
  bool ProcessPendingLoad();
  // Loads at once (start-up and tests); the engine's scene manager reads the file.
  virtual bool LoadSceneNow(const std::string& name);

  // The set the running engine bound; null when none runs.
  static SceneSet* Current();
  static void Bind(SceneSet* set);

 protected:
  // Destroys the active scene's objects and gives the set a fresh active scene.
  Scene& ReplaceActive(const std::string& name);

 private:
  // Declared first: the scenes go before the registry, so every component is
  // withdrawn before the registry itself goes.
  ServiceLocator services_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<BuildScene> build_;
  std::optional<std::string> pending_;
};

}  // namespace kf
