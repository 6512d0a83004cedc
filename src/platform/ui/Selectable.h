#pragma once
// Base of the interactive widgets: the interactable switch (together with the
// CanvasGroups above), and the colour tint of the target graphic for the
// normal, highlighted (hovered), pressed and disabled states.
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace kf {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

class Selectable : public Component, public IPointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the Graphic on the same object
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Interactable and not switched off by a CanvasGroup above.
  bool IsInteractable() const;
  void SetInteractable(bool v) { interactable = v; }
  SelectionState currentState() const;
  // Applies the state's tint now (LateUpdate does it every frame).
  void ApplyTint();

  unsigned HandledPointerEvents() const override { return kPointerEnterExit | kPointerDown | kPointerUp; }
  void OnPointerEnter(PointerEventData&) override { hovered_ = true; }
  void OnPointerExit(PointerEventData&) override { hovered_ = false; }
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override { pressed_ = false; }

 protected:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace kf

KF_ENUM_NAMES(kf::SelectionState, "Normal", "Highlighted", "Pressed", "Disabled")
