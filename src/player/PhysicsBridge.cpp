/*
 * Passes the queries on to Physics with triggers ignored, so a trigger volume does not stop an aim
 * line or count as ground. Casts that report a hit go through ToBridge, and a miss comes back as
 * nullopt.
 */
#include "player/PhysicsBridge.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace kf {

namespace {
constexpr auto kSolid = QueryTriggerInteraction::Ignore;

BridgeHit ToBridge(const RaycastHit& h) {
  BridgeHit b;
  b.point = h.point;
  b.normal = h.normal;
  b.distance = h.distance;
  b.collider = h.collider;
  b.object = h.gameObject();
  // The centre is copied at the moment of the hit and does not follow a collider that moves later;
  // without a collider it stays zero.
  if (h.collider) b.boundsCenter = h.collider->bounds().center;
  return b;
}
}  // namespace

glm::vec3 PhysicsBridge::Gravity() { return Physics::gravity(); }

std::optional<BridgeHit> PhysicsBridge::Linecast(const glm::vec3& a, const glm::vec3& b, int mask) {
  RaycastHit hit;
  if (!Physics::Linecast(a, b, hit, mask, kSolid)) return std::nullopt;
  return ToBridge(hit);
}

std::optional<BridgeHit> PhysicsBridge::CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius,
                                                    const glm::vec3& dir, float dist, int mask) {
  RaycastHit hit;
  if (!Physics::CapsuleCast(p1, p2, radius, dir, hit, dist, mask, kSolid)) return std::nullopt;
  return ToBridge(hit);
}

bool PhysicsBridge::CheckCapsule(const glm::vec3& p1, const glm::vec3& p2, float radius, int mask) {
  return Physics::CheckCapsule(p1, p2, radius, mask, kSolid);
}

bool PhysicsBridge::Raycast(const glm::vec3& origin, const glm::vec3& dir, float dist, int mask) {
  // Answers only yes or no, for callers that need no hit point or normal.
  return Physics::Raycast(origin, dir, dist, mask, kSolid);
}

}  // namespace kf
