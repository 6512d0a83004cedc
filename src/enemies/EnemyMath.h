#pragma once
// Small vector helpers the enemies share: safe normalising, a rotation that
// looks along a direction, and turning a vector in the play plane.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kf::enemymath {

// The unit vector along v, or zero for a vector too short to have a direction.
inline glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : glm::vec3(0.0f);
}

// The rotation whose forward (+z) is `forward` and whose up leans to `up`
// (the engine is left-handed: right = up x forward); identity for a zero forward.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0)) {
  glm::vec3 f = SafeNormalize(forward);
  if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
  glm::vec3 u = SafeNormalize(up);
  if (u == glm::vec3(0.0f) || std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 r = glm::normalize(glm::cross(u, f));
  const glm::vec3 uu = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, uu, f));
}

// v turned by `degrees` about the z axis (counter-clockwise as seen on screen).
inline glm::vec3 RotateXY(const glm::vec3& v, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace kf::enemymath
