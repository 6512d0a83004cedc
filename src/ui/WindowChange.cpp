/*
 * Compares the rectangle's size with the last one in LateUpdate and raises an event when they
 * differ.
 */
#include "ui/WindowChange.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(WindowChange);

WindowChange* WindowChange::Instance = nullptr;

void WindowChange::Awake() { SingletonOverwrite(Instance, this); }

void WindowChange::OnDestroy() { SingletonClear(Instance, this); }

void WindowChange::LateUpdate() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const glm::vec2 size = rt->size();
  // The first measurement only records the size: nothing has changed yet.
  if (lastSize_.x < 0) {
    lastSize_ = size;
    return;
  }
  if (size != lastSize_) {
    // Stored before the handlers run, so one resize is reported once.
    lastSize_ = size;
    OnWindowResized.Invoke();
  }
}

}  // namespace kf
