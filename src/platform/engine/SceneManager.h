#pragma once
// The engine's loaded scenes with the loading that reads scene files: the build
// list from "build.json" and a scene's objects from its template.
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/SceneSet.h"

namespace kf {

class SceneManager final : public SceneSet {
 public:
  // Reads "build.json" from the assets folder; false (logged) when missing or broken.
  bool LoadBuildList();
  bool LoadSceneNow(const std::string& name) override;
  // Replaces the active scene with an empty one (tests).
  Scene& ResetActive(const std::string& name = "Untitled") override;

  // Why the last scene load failed (the scene and its file's error); empty after a load that worked.
  const std::string& loadError() const { return loadError_; }

  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloading;

 private:
  std::string loadError_;
};

}  // namespace kf
