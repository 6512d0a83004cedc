#pragma once
// A pulsing scale: the object's local scale swings between two values, a
// triangle wave in real time (it keeps pulsing while the game is paused).
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

class Scale final : public Component {
 public:
  glm::vec3 _scaleFrom{1.0f};
  glm::vec3 _scaleTo{1.1f};
  float _scaleSpeed = 1.0f;

  void Describe(FieldVisitor& f) override;
  void Update() override;
};

}  // namespace kf
