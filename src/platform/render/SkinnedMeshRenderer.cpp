#include "platform/render/SkinnedMeshRenderer.h"

#include <functional>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/render/FrameBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace kf {
KF_REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Describe(FieldVisitor& f) {
  f("mesh", sharedMesh);
  f("rootBone", rootBone);
  Renderer::Describe(f);
}

void SkinnedMeshRenderer::OnEnable() {
  Renderer::OnEnable();
  Bind();
}

void SkinnedMeshRenderer::SetMesh(const AssetRef<Model>& model) {
  sharedMesh = model;
  Bind();
}

namespace {
Transform* FindByName(Transform* root, const std::string& name) {
  if (root->gameObject().name == name) return root;
  for (Transform* c : root->children())
    if (Transform* t = FindByName(c, name)) return t;
  return nullptr;
}
}  // namespace

void SkinnedMeshRenderer::Bind() {
  bones_.clear();
  boundModel_ = sharedMesh.get();
  Transform* root = rootBone ? rootBone.get() : &transform();
  boundRoot_ = root;
  if (!boundModel_) return;
  for (const ModelPart& p : boundModel_->parts) {
    Transform* bone = nullptr;
    if (!p.bone.empty()) {
      bone = FindByName(root, p.bone);
      if (!bone)
        Log::Warning("skinned mesh \"", boundModel_->assetName(), "\" on \"", gameObject().name, "\": no bone \"", p.bone,
                     "\" under \"", root->gameObject().name, "\"; the part follows the root");
    }
    bones_.emplace_back(bone);
  }
}

Transform* SkinnedMeshRenderer::BoneOfPart(int part) const {
  if (part < 0 || part >= static_cast<int>(bones_.size())) return nullptr;
  return bones_[static_cast<std::size_t>(part)].get();
}

void SkinnedMeshRenderer::Submit(FrameBuilder& frame) {
  const Model* model = sharedMesh.get();
  if (!model) return;
  if (model != boundModel_ || (rootBone ? rootBone.get() : &transform()) != boundRoot_) Bind();
  const glm::mat4& rootWorld = (boundRoot_ ? *boundRoot_ : transform()).localToWorldMatrix();
  for (std::size_t i = 0; i < model->parts.size(); ++i) {
    const ModelPart& p = model->parts[i];
    Transform* bone = i < bones_.size() ? bones_[i].get() : nullptr;
    const glm::mat4& base = bone ? bone->localToWorldMatrix() : rootWorld;
    frame.AddMesh(p.mesh.get(), MaterialForSlot(p.materialSlot, model), base * p.local, castShadows);
  }
}

}  // namespace kf
