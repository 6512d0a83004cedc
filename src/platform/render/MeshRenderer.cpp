/*
 * Submits a primitive as one mesh, or a model as one mesh per part, and computes the world bounds
 * of the same set. Submit and worldBounds must agree on which meshes they visit and on the
 * matrices they use.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/FrameBuilder.h"
#include "platform/scene/Transform.h"

namespace kf {
KF_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(FieldVisitor& f) {
  f("mesh", mesh);
  Renderer::Describe(f);
}

void MeshRenderer::Submit(FrameBuilder& frame) {
  const glm::mat4& world = transform().localToWorldMatrix();
  if (const Mesh* m = mesh.mesh()) {
    // A bare mesh has no slot defaults of its own, hence the null model.
    frame.AddMesh(m, MaterialForSlot(0, nullptr), world, castShadows);
  } else if (const Model* model = mesh.model()) {
    // The part's local pose applies first, then the object's transform.
    for (const ModelPart& p : model->parts) frame.AddMesh(p.mesh.get(), MaterialForSlot(p.materialSlot, model), world * p.local, castShadows);
  }
}

Bounds MeshRenderer::worldBounds() const {
  const glm::mat4& world = transform().localToWorldMatrix();
  // Inverted limits: the first corner added replaces both, and they stay inverted if nothing is
  // added.
  glm::vec3 lo(1e30f), hi(-1e30f);
  auto add = [&](const Bounds& b, const glm::mat4& m) {
    const glm::vec3 bmin = b.min(), bmax = b.max();
    // The bits of i choose min or max per axis; 5 is max x, min y, max z. All eight corners are
    // needed because a rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 c((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y, (i & 4) ? bmax.z : bmin.z);
      const glm::vec3 w(m * glm::vec4(c, 1));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  };
  if (const Mesh* m = mesh.mesh()) add(m->bounds(), world);
  else if (const Model* model = mesh.model())
    for (const ModelPart& p : model->parts) add(p.mesh->bounds(), world * p.local);
  // Nothing was added, so the result is a box of no size at the object's position.
  if (lo.x > hi.x) return Bounds{glm::vec3(world[3]), glm::vec3(0.0f)};
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace kf
