#pragma once
// A button: raises onClick for a tap that goes down and up on it while it is
// interactable. Behaviours bind actions in code (onClick.Add / onClick.Clear);
// screen data can name actions too ("onClick", see UiActions.h).
#include <vector>

#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiActions.h"

namespace kf {

class Button : public Selectable {
 public:
  Event<> onClick;
  std::vector<UiAction> authoredActions;  // authored as "onClick"

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEventData&) override { Press(); }
  // Clicks it from code (a forwarded tap); nothing when not interactable.
  void Press();
};

}  // namespace kf
