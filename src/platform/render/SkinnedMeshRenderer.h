#pragma once
// Draws a model whose parts are bound to the bones of a rig by name: each part
// follows its bone's world pose, so the animation system poses the model by
// moving bone transforms. A part whose vertices blend several bones (a skin
// from a modelling tool) is deformed on the CPU every frame it is drawn. Bones are looked up under `rootBone` (default: this
// object) when the renderer wakes and whenever the model changes; a part whose
// bone is missing is logged once and follows the root.
#include <string>
#include <vector>

#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace kf {

class Transform;

class SkinnedMeshRenderer : public Renderer {
 public:
  AssetRef<Model> sharedMesh;  // authored "mesh"
  Ref<Transform> rootBone;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Submit(FrameBuilder& frame) override;
  // Swaps the model (a skin change) and rebinds the bones; materials stay.
  void SetMesh(const AssetRef<Model>& model);
  // The bone a part follows (null: the root), after binding.
  Transform* BoneOfPart(int part) const;
  // A deformed part posed as it would be drawn now (world-space vertices);
  // null for a rigid part.
  const Mesh* PosedMesh(int part);

 private:
  void Bind();
  void Deform(std::size_t part, const ModelPart& p, const glm::mat4& rootWorld);
  std::vector<Ref<Transform>> bones_;
  // Per deformed part: its skin's bones as found under the root, and the mesh it is posed into.
  std::vector<std::vector<Ref<Transform>>> skinBones_;
  std::vector<std::shared_ptr<Mesh>> deformed_;
  const Model* boundModel_ = nullptr;
  Transform* boundRoot_ = nullptr;
};

}  // namespace kf
