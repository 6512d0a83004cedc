#pragma once
// Draws a model whose parts are bound to the bones of a rig by name: each part
// follows its bone's world pose, so the animation system poses the model by
// moving bone transforms. Bones are looked up under `rootBone` (default: this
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

 private:
  void Bind();
  std::vector<Ref<Transform>> bones_;
  const Model* boundModel_ = nullptr;
  Transform* boundRoot_ = nullptr;
};

}  // namespace kf
