/*
 * Breaks a prop by disabling its renderers and colliders, starting its particle burst and
 * scheduling its destruction, and averages collider centres to give a point to aim at.
 */
#include "platform/anim/Shatter.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"

namespace kf {

void Shatter(GameObject& object, const ShatterPieces& pieces, float destroyDelay) {
  for (auto& r : pieces.renderers)
    if (r) r->SetEnabled(false);
  for (auto& c : pieces.colliders)
    if (c) c->SetEnabled(false);
  if (pieces.burst) pieces.burst->Play();
  Destroy(&object, destroyDelay);
}

glm::vec3 CollidersCentre(const std::vector<Ref<Collider>>& colliders) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (auto& c : colliders)
    if (const Collider* p = c.get()) {
      sum += p->bounds().center;
      // Only live references count: centres at x = 1 and x = 3 plus an empty reference average to
      // 2.
      ++n;
    }
  return n ? sum / static_cast<float>(n) : glm::vec3(0.0f);
}

}  // namespace kf
