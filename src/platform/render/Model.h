#pragma once
// Models: meshes composed of primitive parts, authored as JSON under
// assets/models (kind "model"), so characters, elevators, chests and scenery
// are data. Each part is a primitive with a local pose and a material slot:
//
//   { "materials": ["HeroSuit", "HeroSkin"],
//     "parts": [ { "name": "Head", "mesh": "Sphere", "bone": "Head",
//                  "position": [0, 0.1, 0], "rotation": [0, 0, 0], "scale": [0.3, 0.3, 0.3],
//                  "material": 1 },
//                { "name": "Chest", "mesh": "RoundedBox", "radius": 0.2, ... } ] }
//
// "materials" are the slots' defaults, used where the renderer's own list has
// no entry. "bone" binds a part to a bone transform of a rig (by name): a
// SkinnedMeshRenderer places the part relative to that bone every frame, so
// the animation system poses the model by moving bones. A MeshRenderer ignores
// bones and places parts relative to its own object.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace kf {

struct ModelPart {
  std::string name;
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 local{1.0f};
  int materialSlot = 0;
  std::string bone;
};

class Model : public Asset {
 public:
  static constexpr const char* kAssetKind = "model";
  std::vector<ModelPart> parts;
  std::vector<std::shared_ptr<Material>> materials;  // slot defaults
  int slotCount() const;
  bool placeholder = false;

  // Bad parts and unknown members are logged (naming the model) and skipped;
  // null only when the text is not a JSON object.
  static std::shared_ptr<Model> FromJsonText(const std::string& text, const std::string& name, std::string& error);
  // A single box in slot 0: drawn for a missing model.
  static std::shared_ptr<Model> Placeholder(const std::string& missingName);
};

// What a renderer draws: a primitive or a model, authored as one name
// ("Box", "RoundedBox(0.2)", or a model asset's name). A name that is neither
// is logged and drawn as the placeholder box.
class MeshRef {
 public:
  MeshRef() = default;
  static MeshRef FromName(const std::string& name);
  static MeshRef FromMesh(std::shared_ptr<const Mesh> mesh, const std::string& name = "");
  static MeshRef FromModel(std::shared_ptr<Model> model);

  const std::string& name() const { return name_; }
  const Mesh* mesh() const { return mesh_.get(); }
  const Model* model() const { return model_.get(); }
  const std::shared_ptr<Model>& sharedModel() const { return model_; }
  bool placeholder() const { return placeholder_; }
  explicit operator bool() const { return mesh_ || model_; }
  bool operator==(const MeshRef& o) const { return mesh_ == o.mesh_ && model_ == o.model_; }

 private:
  std::string name_;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<Model> model_;
  bool placeholder_ = false;
};

template <>
struct FieldTraits<MeshRef> {
  static const FieldType& Get();
};
template <>
struct FieldTraits<AssetRef<Model>> {
  static const FieldType& Get();
};

}  // namespace kf
