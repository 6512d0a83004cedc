#include "player/PhysicsBridge.h"

namespace kf {

glm::vec3 PhysicsBridge::Gravity() { return glm::vec3(0.0f, -9.81f, 0.0f); }

std::optional<BridgeHit> PhysicsBridge::Linecast(const glm::vec3&, const glm::vec3&, int) { return std::nullopt; }

std::optional<BridgeHit> PhysicsBridge::CapsuleCast(const glm::vec3&, const glm::vec3&, float, const glm::vec3&,
                                                    float, int) {
  return std::nullopt;
}

bool PhysicsBridge::CheckCapsule(const glm::vec3&, const glm::vec3&, float, int) { return false; }

bool PhysicsBridge::Raycast(const glm::vec3&, const glm::vec3&, float, int) { return false; }

}  // namespace kf
