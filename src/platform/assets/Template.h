#pragma once
// Object templates (prefabs) and scene files: JSON under assets/templates and
// assets/scenes. Format:
//
//   { "objects": [ {
//       "name": "Stage", "layer": "Map", "active": true, "tag": "",
//       "position": [0,0,0], "rotation": [0,0,0] (Euler degrees, or [x,y,z,w]), "scale": [1,1,1],
//       "components": [ { "type": "Stage", "widthStage": 30, "startElevator": "Elevators/Start" } ],
//       "children": [ ... ]
//     } ] }
//
// A child may instead be another template: { "template": "Elevator", "name": "Start",
// "position": [...], "set": { "StartElevator": { "_liftUpTime": 1.5 } } }.
// References name objects by path from the template's root ("" is the root
// itself; in a scene file the first name is a root's). A template has one root.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Scene.h"

namespace kf {

class Template : public Asset {
 public:
  static constexpr const char* kAssetKind = "template";
  Template();
  ~Template() override;

  // The inert prototype objects; Instantiate clones from here.
  Scene& prototype() { return *prototype_; }
  const Scene& prototype() const { return *prototype_; }
  GameObject* root() const;  // the first root

  // Parses a template or scene file. On failure returns null and sets `error`
  // to a message naming the file, the object path and the member.
  static std::shared_ptr<Template> FromJson(const Json& j, const std::string& where, std::string& error);
  static std::shared_ptr<Template> FromText(const std::string& text, const std::string& where, std::string& error);
  static std::shared_ptr<Template> FromFile(const std::string& path, std::string& error);

 private:
  std::unique_ptr<Scene> prototype_;
};

// Clones `src` and its subtree into `scene` under `parent`, copying every
// described field and remapping references that point inside the subtree.
// Lifecycle (Awake/OnEnable) runs when `scene` is live.
// With a pose, the clone's root is placed there (in world space) before it wakes.
GameObject* CloneTree(const GameObject& src, Scene& scene, Transform* parent, bool appendCloneSuffix,
                      const Vec3* worldPosition = nullptr, const Quat* worldRotation = nullptr);
// Clones several roots as one tree (a scene file's roots reference each other).
std::vector<GameObject*> CloneRoots(const std::vector<GameObject*>& roots, Scene& scene);

}  // namespace kf
