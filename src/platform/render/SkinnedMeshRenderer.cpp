/*
 * Binding resolves the bone names of the model's parts once into lists that run parallel to those
 * parts; drawing then reads the bones' current world matrices. Rigid parts are submitted with
 * their bone's matrix, while skinned parts are rewritten vertex by vertex into a mesh this
 * renderer owns. Both drawing and posing compare the model and root with those last bound and bind
 * again when either differs, so a direct change to the public fields is picked up too.
 */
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
// Depth-first search that includes the root itself; where names repeat, the first match in child
// order wins.
Transform* FindByName(Transform* root, const std::string& name) {
  if (root->gameObject().name == name) return root;
  for (Transform* c : root->children())
    if (Transform* t = FindByName(c, name)) return t;
  return nullptr;
}
}  // namespace

// Starts from empty lists and adds one entry per part to all three, even when a bone is missing or
// a part is rigid, so a part's index is valid in each of them.
void SkinnedMeshRenderer::Bind() {
  bones_.clear();
  skinBones_.clear();
  deformed_.clear();
  // Recorded before the early return, so a null model also counts as bound.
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
    // A null bone is stored as well; Submit takes it to mean the root.
    bones_.emplace_back(bone);
    std::vector<Ref<Transform>> skin;
    if (p.skin) {
      int missing = 0;
      for (const std::string& b : p.skin->bones) {
        Transform* t = FindByName(root, b);
        missing += t ? 0 : 1;
        skin.emplace_back(t);
      }
      if (missing)
        Log::Warning("skinned mesh \"", boundModel_->assetName(), "\" on \"", gameObject().name, "\": ", missing,
                     " of its skin's bones are not under \"", root->gameObject().name, "\"; they keep the bind pose");
    }
    skinBones_.push_back(std::move(skin));
    deformed_.push_back(nullptr);
  }
}

// Poses one skinned part into its own mesh by blending bone matrices per vertex. The caller must
// pass a part that has a skin, with an index inside the bound lists.
void SkinnedMeshRenderer::Deform(std::size_t part, const ModelPart& p, const glm::mat4& rootWorld) {
  const PartSkin& skin = *p.skin;
  std::shared_ptr<Mesh>& out = deformed_[part];
  // Indices and the other vertex attributes are copied once; later calls rewrite only positions
  // and normals, always from the source mesh, so poses do not accumulate.
  if (!out) {
    out = std::make_shared<Mesh>();
    out->name = p.mesh->name + " (posed)";
    out->indices = p.mesh->indices;
    out->vertices = p.mesh->vertices;
  }
  // Each bone's pose against its bind pose, in world space; a bone not found keeps the bind pose.
  std::vector<glm::mat4> joint(skin.bones.size());
  const auto& found = skinBones_[part];
  for (std::size_t j = 0; j < joint.size(); ++j) {
    Transform* t = j < found.size() ? found[j].get() : nullptr;
    // The inverse bind matrix takes a vertex into the bone's space and the bone's world matrix
    // takes it out again, so the result is already in world space.
    joint[j] = t ? t->localToWorldMatrix() * skin.inverseBind[j] : rootWorld;
  }
  const auto& src = p.mesh->vertices;
  // Vertices past the end of the joint list keep the values copied from the source mesh.
  for (std::size_t v = 0; v < src.size() && v < skin.joints.size(); ++v) {
    const glm::uvec4 j = skin.joints[v];
    const glm::vec4 w = skin.weights[v];
    // Weights of 0.75 and 0.25 give three quarters of the first bone's matrix plus one quarter of
    // the second's; zero weights skip the matrix addition.
    glm::mat4 m = joint[j.x] * w.x;
    if (w.y > 0) m += joint[j.y] * w.y;
    if (w.z > 0) m += joint[j.z] * w.z;
    if (w.w > 0) m += joint[j.w] * w.w;
    MeshVertex& d = out->vertices[v];
    d.position = glm::vec3(m * glm::vec4(src[v].position, 1.0f));
    const glm::vec3 n = glm::mat3(m) * src[v].normal;
    // Blending and scaling change a normal's length, and one that collapses to zero cannot be
    // normalized, so the source normal stands in.
    d.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : src[v].normal;
  }
  out->Changed();
}

Transform* SkinnedMeshRenderer::BoneOfPart(int part) const {
  if (part < 0 || part >= static_cast<int>(bones_.size())) return nullptr;
  return bones_[static_cast<std::size_t>(part)].get();
}

// Deforms afresh on each call, into the same mesh Submit draws, so the returned pointer shows the
// latest pose and is not a snapshot. It stays owned by this renderer, and a rebind releases it.
const Mesh* SkinnedMeshRenderer::PosedMesh(int part) {
  const Model* model = sharedMesh.get();
  if (!model) return nullptr;
  if (model != boundModel_ || (rootBone ? rootBone.get() : &transform()) != boundRoot_) Bind();
  const auto i = static_cast<std::size_t>(part);
  if (part < 0 || i >= model->parts.size() || !model->parts[i].skin || i >= deformed_.size()) return nullptr;
  Deform(i, model->parts[i], (boundRoot_ ? *boundRoot_ : transform()).localToWorldMatrix());
  return deformed_[i].get();
}

void SkinnedMeshRenderer::Submit(FrameBuilder& frame) {
  const Model* model = sharedMesh.get();
  if (!model) return;
  if (model != boundModel_ || (rootBone ? rootBone.get() : &transform()) != boundRoot_) Bind();
  const glm::mat4& rootWorld = (boundRoot_ ? *boundRoot_ : transform()).localToWorldMatrix();
  for (std::size_t i = 0; i < model->parts.size(); ++i) {
    const ModelPart& p = model->parts[i];
    if (p.skin && i < deformed_.size()) {
      Deform(i, p, rootWorld);
      // The vertices are already in world space, so the matrix is identity; passing the root's
      // would apply it twice.
      frame.AddMesh(deformed_[i].get(), MaterialForSlot(p.materialSlot, model), glm::mat4(1.0f), castShadows);
      continue;
    }
    Transform* bone = i < bones_.size() ? bones_[i].get() : nullptr;
    // The part's local matrix is applied first and the bone's world matrix after it.
    const glm::mat4& base = bone ? bone->localToWorldMatrix() : rootWorld;
    frame.AddMesh(p.mesh.get(), MaterialForSlot(p.materialSlot, model), base * p.local, castShadows);
  }
}

}  // namespace kf
