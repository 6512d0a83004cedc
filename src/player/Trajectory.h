#pragma once
// Ballistic points of a launch, as the physics will fly it: semi-implicit Euler
// (velocity first, then position) under the physics world's gravity, so the
// drawn line and the real flight agree.
#include <vector>

#include <glm/glm.hpp>

namespace kf {

class Trajectory {
 public:
  // p[0] = 0; then v += g dt, p[i] = p[i-1] + v dt. count < 1 gives no points.
  static std::vector<glm::vec3> CreateTrajectory(int count, float timeDist, float force, const glm::vec3& dir);
  static std::vector<glm::vec3> CreateTrajectory(int count, float timeDist, float force, const glm::vec3& dir,
                                                 const glm::vec3& gravity);
  // The gravity the hero's body falls under (the physics world's).
  static glm::vec3 Gravity();
};

}  // namespace kf
