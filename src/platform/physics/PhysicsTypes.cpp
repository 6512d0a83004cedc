/*
 * Resolves a query hit or a contact report to the object, transform and body behind its collider,
 * giving null when there is no collider.
 */
#include "platform/physics/PhysicsTypes.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace kf {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const {
  // The weak reference is read once into a local, so the test and the use see the same pointer.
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
