#pragma once
// Raises OnWindowResized whenever the rectangle of its object changes size (a
// window or screen resize); the skin shop re-centres its camera on it.
#include <glm/glm.hpp>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

namespace kf {

class WindowChange final : public Component {
 public:
  static WindowChange* Instance;
  Event<> OnWindowResized;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  glm::vec2 lastSize_{-1.0f};
};

}  // namespace kf
