#pragma once
// A button: raises onClick for a tap that goes down and up on it while it is
// interactable. Screens bind actions in code (onClick.Add / onClick.Clear).
#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace kf {

class Button : public Selectable {
 public:
  Event<> onClick;

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEventData&) override { Press(); }
  // Clicks it from code (a forwarded tap); nothing when not interactable.
  void Press();
};

}  // namespace kf
