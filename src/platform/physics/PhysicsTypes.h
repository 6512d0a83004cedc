#pragma once
// Plain types the physics calls pass around: hits, contacts, bounds and the
// flag values behaviours and authored data use for rigid-body constraints.
#include "platform/scene/Bounds.h"
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class Collider;
class Rigidbody;
class GameObject;

// Rigid-body constraint flags. Authored data stores the sums (126 = all frozen,
// 120 = free in the X/Y play plane, 112 = rotations frozen), so the values are fixed.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezePosition = 14;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezeRotation = 112;
constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Bounds (an axis-aligned box in world space) is the engine-wide type of platform/scene/Bounds.h.

// The answer of a ray, line, sphere or capsule cast. The pointers are valid for
// the frame in which the query ran (destruction is deferred to the frame's end).
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

struct ContactPoint {
  Vec3 point{0.0f};
  // Points out of the other collider, into the one receiving the report: a body
  // resting on a floor sees (0, 1, 0); one pressed against a wall on its right sees (-1, 0, 0).
  Vec3 normal{0.0f};
  float separation = 0;  // negative while the shapes interpenetrate
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact report as seen by one side. Copies may be kept across frames: the
// collider is held weakly and reads as null once it is destroyed.
struct Collision {
  Ref<Collider> other;
  Ref<Collider> self;
  std::vector<ContactPoint> contacts;  // empty on exit
  // The other body's velocity minus this body's, as they were before the step.
  Vec3 relativeVelocity{0.0f};
  // The push the contact gave this body in the step (sum over the points).
  Vec3 impulse{0.0f};

  Collider* collider() const { return other.get(); }
  Collider* thisCollider() const { return self.get(); }
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

}  // namespace kf
