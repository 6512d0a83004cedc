#pragma once
// Models: meshes in parts, each with a local pose, a material slot and
// (optionally) the bone it follows. They load from glTF 2.0 files under
// assets/models (kind "model"; .gltf or .glb), the format every modelling
// tool writes, read with tinygltf: meshes, materials, skins and animation
// clips. The rules a file must keep (bone names, scale, axes) are in
// assets/models/README.md. The engine's older JSON form is still read and
// converted into the same parts:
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
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace kf {

// A part whose vertices blend several bones (a skin exported from a modelling
// tool): up to four bones per vertex, as indices into `bones` with weights
// summing to 1. A SkinnedMeshRenderer deforms it every frame; a part whose
// vertices each follow one bone is split into rigid parts instead, which cost
// nothing to pose.
struct PartSkin {
  std::vector<std::string> bones;
  std::vector<glm::mat4> inverseBind;  // model space -> each bone's space
  std::vector<glm::uvec4> joints;      // per vertex
  std::vector<glm::vec4> weights;      // per vertex
};

struct ModelPart {
  std::string name;
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 local{1.0f};  // relative to the bone (or the model's root)
  int materialSlot = 0;
  std::string bone;
  std::shared_ptr<const PartSkin> skin;  // set: the part is deformed, `bone` and `local` unused
};

// A bone of a model's skeleton as the file placed it: its local pose in its
// parent bone (in the engine's axes), and its path below the skeleton's top
// bone ("Hips/Spine/Chest"), as animation clips name transforms.
struct ModelBone {
  std::string name;
  std::string path;
  int parent = -1;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

// An animation clip of a file, as keyframes per bone; the animation system
// turns it into a clip (platform/anim/GltfClips.h).
struct ModelAnimation {
  struct Channel {
    std::string path;       // the bone's path (see ModelBone)
    int kind = 0;           // 0 position, 1 rotation (x, y, z, w), 2 scale
    bool step = false;      // "STEP" keys; otherwise linear
    std::vector<float> times;
    std::vector<glm::vec4> values;
  };
  std::string name;
  float length = 0;
  std::vector<Channel> channels;
};

class Model : public Asset {
 public:
  static constexpr const char* kAssetKind = "model";
  std::vector<ModelPart> parts;
  std::vector<std::shared_ptr<Material>> materials;  // slot defaults
  std::vector<ModelBone> bones;            // the skeleton, parents first (glTF files with a skin)
  std::vector<ModelAnimation> animations;  // glTF files with animations
  int slotCount() const;
  bool placeholder = false;

  // Bad parts and unknown members are logged (naming the model) and skipped;
  // null only when the text is not a JSON object.
  static std::shared_ptr<Model> FromJsonText(const std::string& text, const std::string& name, std::string& error);
  // A glTF 2.0 file (.gltf with its buffers embedded or beside it, or .glb).
  // Null with `error` when it does not parse; parts it cannot use are logged
  // and skipped. Files the model names are read only from its own folder.
  static std::shared_ptr<Model> FromGltfFile(const std::string& path, const std::string& name, std::string& error);
  static std::shared_ptr<Model> FromGltfText(const std::string& text, const std::string& baseDir,
                                             const std::string& name, std::string& error);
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
