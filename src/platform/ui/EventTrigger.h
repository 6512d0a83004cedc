#pragma once
// Pointer callbacks for any widget: subscribe to press, release, click and the
// drag events of this object (taps on children with no handler of their own
// arrive here too). A trigger takes drags, so a page view above it does not.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"

namespace kf {

class EventTrigger final : public Component, public IPointerHandler {
 public:
  Event<PointerEventData&> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
  Event<PointerEventData&> onBeginDrag, onDrag, onEndDrag;
  // Authored: which events this trigger takes (drags off leaves them to parents).
  bool handleDrag = true;

  void Describe(FieldVisitor& f) override;
  unsigned HandledPointerEvents() const override {
    return kPointerEnterExit | kPointerDown | kPointerUp | kPointerClick | (handleDrag ? kPointerDrag : 0u);
  }
  void OnPointerEnter(PointerEventData& d) override { onPointerEnter.Invoke(d); }
  void OnPointerExit(PointerEventData& d) override { onPointerExit.Invoke(d); }
  void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
  void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
  void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
  void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Invoke(d); }
  void OnDrag(PointerEventData& d) override { onDrag.Invoke(d); }
  void OnEndDrag(PointerEventData& d) override { onEndDrag.Invoke(d); }
};

}  // namespace kf
