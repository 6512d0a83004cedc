#pragma once
// The physics of one scene: its bodies, colliders and joints, stepped by the
// physics module in fixed steps. Behaviours use the Physics facade and the
// components; this class is what those reach.
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Scene.h"

namespace kf {

class Collider;
class Rigidbody;
class CharacterJoint;

namespace phys {
struct WorldImpl;
}

// What a query looks at.
struct QueryFilter {
  int layerMask = ~0;
  bool hitTriggers = true;
};

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  Scene& scene() const { return scene_; }

  // One step: transforms moved by code reach the bodies, the simulation runs,
  // poses go back to the transforms and the step's contacts are collected.
  void Step(float dt);
  // Calls the contact and trigger hooks of the last step.
  void DeliverReports();
  // Transforms moved by code since the last step reach the bodies and colliders now
  // (steps do this themselves; queries in between see the old places otherwise).
  void SyncTransforms();
  // Interpolated bodies: show the pose `alpha` into the next step on their transforms,
  // and put them back before the next step.
  void ShowBetweenSteps(float alpha);
  void RestoreStepPoses();
  // Hands bodies and colliders of objects that moved to another scene to that scene's world.
  void MigrateStrays();

  // Queries; directions need not be normalised. Distances are in world units.
  bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f, RaycastHit* hit) const;
  void RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f,
                  std::vector<RaycastHit>& out) const;
  bool SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, const QueryFilter& f,
                  RaycastHit* hit) const;
  bool CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& dir, float maxDistance,
                   const QueryFilter& f, RaycastHit* hit) const;
  bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, const Vec3& dir,
               float maxDistance, const QueryFilter& f, RaycastHit* hit) const;
  // Appends the colliders overlapping the shape; stops after the first when `firstOnly`.
  void OverlapSphere(const Vec3& c, float r, const QueryFilter& f, std::vector<Collider*>& out, bool firstOnly) const;
  void OverlapCapsule(const Vec3& p1, const Vec3& p2, float r, const QueryFilter& f, std::vector<Collider*>& out,
                      bool firstOnly) const;
  void OverlapBox(const Vec3& c, const Vec3& halfExtents, const Quat& q, const QueryFilter& f,
                  std::vector<Collider*>& out, bool firstOnly) const;

  // Component bookkeeping (called by the components' enable/disable hooks).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void RefreshCollider(Collider& c);  // shape, trigger flag or layer changed
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void RefreshBody(Rigidbody& rb);  // kinematic flag, mass, constraints...
  void AddJoint(CharacterJoint& j);
  void RemoveJoint(CharacterJoint& j);

  // A pair of colliders that pass through each other (contacts and triggers).
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Project-wide changes.
  void SetGravity(const Vec3& g);
  void RefilterAll();

  // Counts, for tests and the diagnostics panel.
  int bodyCount() const;
  int colliderCount() const;

  phys::WorldImpl& impl() const { return *impl_; }

 private:
  Scene& scene_;
  std::unique_ptr<phys::WorldImpl> impl_;
};

}  // namespace kf
