#pragma once
// Where a line along a gun's barrel stops: the first "Player", "Map" or
// "Border" collider within `distance` of the muzzle, else its full length.
#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Layers.h"

namespace kf {

inline glm::vec3 SightLineEnd(const glm::vec3& from, const glm::vec3& along, float distance) {
  RaycastHit hit;
  if (Physics::Raycast(from, along, hit, distance, Layers::GetMask({"Player", "Map", "Border"}))) return hit.point;
  return from + along * distance;
}

}  // namespace kf
