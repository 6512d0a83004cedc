#include "platform/physics/PhysicsTypes.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace kf {

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

void Bounds::Encapsulate(const Bounds& o) {
  const Vec3 lo = glm::min(min(), o.min()), hi = glm::max(max(), o.max());
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const {
  Collider* c = other.get();
  return c ? &c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
  Collider* c = other.get();
  return c ? &c->transform() : nullptr;
}
Rigidbody* Collision::rigidbody() const {
  Collider* c = other.get();
  return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace kf
