#pragma once
// Where a line along a gun's barrel stops: the first collider of `mask`
// (SightLineMask: "Player", "Map", "Border") within `distance` of the muzzle,
// else its full length.
#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Layers.h"

namespace kf {

inline int SightLineMask() { return Layers::GetMask({"Player", "Map", "Border"}); }

inline glm::vec3 SightLineEnd(const glm::vec3& from, const glm::vec3& along, float distance, int mask) {
  RaycastHit hit;
  if (Physics::Raycast(from, along, hit, distance, mask)) return hit.point;
  return from + along * distance;
}

}  // namespace kf
