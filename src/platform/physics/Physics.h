#pragma once
// The scene-wide physics calls behaviours make: gravity, the automatic
// simulation switch and queries by layer mask over every loaded scene.
//
// What the reports promise (Component::OnCollision*/OnTrigger*), after every step:
//  - per pair of colliders, not per body: a body of three colliders touching a
//    floor hears three enters and, as each lets go, three exits;
//  - collisions need a moving (non-kinematic) body on one side; triggers need a
//    Rigidbody (kinematic counts) on one side and overlap exactly: enter on the
//    step the shapes first overlap, exit on the step they stop;
//  - exits go out before enters and stays, so news of a new contact comes last;
//  - a pair of sleeping bodies sends no stay; a collider switched off sends its
//    exits with the next step; one destroyed sends none;
//  - the layer matrix (assets/project/physics.json) filters contacts and triggers;
//    queries filter by their own mask only.
// Queries see colliders where the last step (or their creation) put them; a ray or
// sweep that starts inside a collider does not see that collider.
#include <limits>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace kf {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kAllLayers = ~0;

  static Vec3 gravity();
  // Reaches every body, sleeping ones included.
  static void SetGravity(const Vec3& g);

  // Off: no fixed steps run (no FixedUpdate, no physics); bodies keep their state.
  static bool autoSimulation();
  static void SetAutoSimulation(bool on);
  // Steps every loaded scene's physics once by `step` and delivers its reports.
  static void Simulate(float step);
  // Moves bodies and colliders to where code has put their transforms since the
  // last step, so queries made before the next step see them there.
  static void SyncTransforms();

  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Two colliders of the same scene pass through each other (no contacts, no triggers).
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  using Q = QueryTriggerInteraction;

  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                       Q q = Q::UseGlobal);
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  // point1 and point2 are the centres of the capsule's end spheres.
  static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                          Q q = Q::UseGlobal);
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);

  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                              Q q = Q::UseGlobal);
  static std::vector<Collider*> OverlapCapsule(const Vec3& point0, const Vec3& point1, float radius,
                                               int layerMask = kAllLayers, Q q = Q::UseGlobal);
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation = Quat(1, 0, 0, 0), int layerMask = kAllLayers,
                                           Q q = Q::UseGlobal);
  static bool CheckSphere(const Vec3& center, float radius, int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
  static bool CheckCapsule(const Vec3& start, const Vec3& end, float radius, int layerMask = kDefaultRaycastLayers,
                           Q q = Q::UseGlobal);
  static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = Quat(1, 0, 0, 0),
                       int layerMask = kDefaultRaycastLayers, Q q = Q::UseGlobal);
};

}  // namespace kf
