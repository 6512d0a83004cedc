#pragma once
// The loaded scenes: the active one and the persistent one that holds the
// objects kept across loads. Loads requested during a frame happen at its end.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Scene.h"

namespace kf {

class Template;

// The build's scene list: index 0 is the start scene.
struct BuildScene {
  std::string name;
  std::string file;  // relative to the assets folder
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }
  // Active first, then the persistent scene.
  std::vector<Scene*> loaded();

  void SetBuildList(std::vector<BuildScene> list) { build_ = std::move(list); }
  // Reads "build.json" from the assets folder; false (logged) when missing or broken.
  bool LoadBuildList();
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
  // Loads at once (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  // Replaces the active scene with an empty one (tests).
  Scene& ResetActive(const std::string& name = "Untitled");

  void DontDestroyOnLoad(GameObject* go);

  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloading;

 private:
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<BuildScene> build_;
  std::optional<std::string> pending_;
};

}  // namespace kf
