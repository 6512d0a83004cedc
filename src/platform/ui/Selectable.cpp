/*
 * Combines pointer flags, the interactable switch and the canvas groups above into one state and
 * tints the target graphic by it. The pointer handlers just set flags; currentState() ranks them
 * and ApplyTint() turns the result into a colour. LateUpdate repeats this, so a change in a group
 * above shows without any notice to the widget.
 */
#include "platform/ui/Selectable.h"

#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {

void Selectable::Describe(FieldVisitor& f) {
  f("interactable", interactable);
  f("targetGraphic", targetGraphic);
  f("normalColor", normalColor);
  f("highlightedColor", highlightedColor);
  f("pressedColor", pressedColor);
  f("disabledColor", disabledColor);
}

void Selectable::Awake() {
  // An authored target is kept.
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Clears both flags so a press or hover cut short here does not show after the widget is enabled
  // again.
  pressed_ = hovered_ = false;
  ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    if (g && g->enabled()) {
      if (!g->interactable) return false;
      // This group's own switch has been checked by now; the ones above it no longer count.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  switch (currentState()) {
    case SelectionState::Normal: g->SetTint(normalColor); break;
    case SelectionState::Highlighted: g->SetTint(highlightedColor); break;
    case SelectionState::Pressed: g->SetTint(pressedColor); break;
    case SelectionState::Disabled: g->SetTint(disabledColor); break;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

}  // namespace kf
