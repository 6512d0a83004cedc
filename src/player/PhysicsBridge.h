#pragma once
// The physics queries the hero, its aim and its camera make, in one place:
// gravity, line casts, capsule casts and capsule overlaps by layer mask.
// Hits carry what the game reads of them: the point, the normal, the object
// hit and the centre of the hit collider's bounds.
#include <optional>

#include <glm/glm.hpp>

namespace kf {

class GameObject;
class Collider;

struct BridgeHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
  GameObject* object = nullptr;
  Collider* collider = nullptr;
  glm::vec3 boundsCenter{0.0f};
};

class PhysicsBridge {
 public:
  static glm::vec3 Gravity();
  // First hit on the straight line from a to b (triggers ignored).
  static std::optional<BridgeHit> Linecast(const glm::vec3& a, const glm::vec3& b, int mask);
  // A capsule with end centres p1, p2 and radius r swept along dir for dist.
  static std::optional<BridgeHit> CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius,
                                              const glm::vec3& dir, float dist, int mask);
  // Is any collider of the mask inside the capsule (triggers ignored).
  static bool CheckCapsule(const glm::vec3& p1, const glm::vec3& p2, float radius, int mask);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float dist, int mask);
};

}  // namespace kf
