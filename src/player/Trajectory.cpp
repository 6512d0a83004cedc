/*
 * Steps a launch from the origin in equal time slices; the shorter overload takes gravity from the
 * physics bridge.
 */
#include "player/Trajectory.h"

#include "player/PhysicsBridge.h"

namespace kf {

std::vector<glm::vec3> Trajectory::CreateTrajectory(int count, float timeDist, float force, const glm::vec3& dir) {
  return CreateTrajectory(count, timeDist, force, dir, Gravity());
}

std::vector<glm::vec3> Trajectory::CreateTrajectory(int count, float timeDist, float force, const glm::vec3& dir,
                                                    const glm::vec3& gravity) {
  std::vector<glm::vec3> p;
  if (count < 1) return p;
  p.resize(static_cast<std::size_t>(count));
  p[0] = glm::vec3(0.0f);
  glm::vec3 v = dir * force;
  for (int i = 1; i < count; ++i) {
    // With speed 10 upwards, gravity -10 and a step of 0.1, v becomes 9 then 8, and the heights
    // are 0, 0.9, 1.7.
    v += gravity * timeDist;
    p[i] = p[i - 1] + v * timeDist;
  }
  return p;
}

glm::vec3 Trajectory::Gravity() { return PhysicsBridge::Gravity(); }

}  // namespace kf
