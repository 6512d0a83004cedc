/*
 * Turns a click into the authored actions, in order, and then onClick. Awake checks the action
 * names beforehand, so a wrong name is logged before anyone clicks.
 */
#include "platform/ui/Button.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(Button);

void Button::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("onClick", authoredActions);
}

void Button::Awake() {
  Selectable::Awake();
  // Only reports: the unknown action stays in the list and Press still passes it to Invoke.
  for (const UiAction& a : authoredActions)
    if (!UiActions::Known(a.action))
      Log::Error(transform().Path(), ": button names the unknown click action \"", a.action, "\"");
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Copies: an action may load a scene or rebuild this button's actions.
  std::vector<UiAction> actions = authoredActions;
  std::string where = transform().Path();
  for (const UiAction& a : actions) UiActions::Invoke(a, where);
  onClick.Invoke();
}

}  // namespace kf
