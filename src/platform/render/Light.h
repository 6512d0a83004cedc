#pragma once
// The scene's directional light: it shines along its transform's forward axis.
// With several enabled, the last enabled wins; with none, a soft default from
// the upper front left lights the scene.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

class Light final : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
  static const Light* Main();
};

}  // namespace kf
