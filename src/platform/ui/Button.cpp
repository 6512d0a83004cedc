#include "platform/ui/Button.h"

#include "platform/assets/ComponentRegistry.h"

namespace kf {

KF_REGISTER_COMPONENT(Button);

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace kf
