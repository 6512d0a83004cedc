#pragma once
// The game camera as the level flow frames a scene with it (the opening
// stage's talk): placed for a followed point, within the stage's height.
#include <glm/glm.hpp>

namespace kf {

class ICameraControl {
 public:
  virtual void SetPosition(const glm::vec3& pos) = 0;

 protected:
  ~ICameraControl() = default;
};

}  // namespace kf
