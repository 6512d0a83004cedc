#pragma once
// A spinner: turns its object about its own axes, degrees per second of game time.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

class Rotation final : public Component {
 public:
  glm::vec3 RotationVec{0.0f};

  void Describe(FieldVisitor& f) override;
  void Update() override;
};

}  // namespace kf
