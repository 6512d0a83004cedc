#pragma once
// The swipe and tap detector over a page of skin cells. It lies on top of the
// cells and takes every press: a release farther than 4% of the screen width
// from the press is a swipe (OnSwipe, Right when the finger moved left or
// straight up or down), anything shorter a tap, which raises OnTap with the
// cell under the finger and clicks the button that was under it at the press.
// The press is forwarded to that button so it shows pressed.
#include <glm/glm.hpp>

#include "platform/events/Event.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace kf {

enum class Dir { Left = 0, Right = 1 };

template <class T>
class PointerHandler : public Component, public IPointerHandler {
 public:
  static constexpr float SwipeFraction = 0.04f;

  Event<Dir> OnSwipe;
  Event<T*> OnTap;

  unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp; }

  void OnPointerDown(PointerEventData& data) override {
    pointerStartPos = data.position;
    currButton = Ref<Button>(ButtonUnder(data.position));
    if (Button* b = currButton.get()) EventSystem::Send(&b->gameObject(), PointerEvent::Down, data);
  }

  void OnPointerUp(PointerEventData& data) override {
    const glm::vec2 d = pointerStartPos - data.position;
    Button* button = currButton.get();
    if (glm::length(d) > SwipeFraction * static_cast<float>(Screen::width())) {
      // A sign of zero counts as positive: a straight vertical swipe goes right.
      OnSwipe(d.x >= 0 ? Dir::Right : Dir::Left);
      if (button) EventSystem::Send(&button->gameObject(), PointerEvent::Up, data);
    } else {
      if (T* cell = CellUnder(data.position)) OnTap(cell);
      if (button) {
        button->Press();
        if (currButton) EventSystem::Send(&button->gameObject(), PointerEvent::Up, data);
      }
    }
    currButton = Ref<Button>();
    pointerStartPos = glm::vec2(0);
  }

  glm::vec2 pointerStartPos{0};
  Ref<Button> currButton;

 private:
  // What lies under the handler: the first hit below this object that is, or sits in, a button.
  Button* ButtonUnder(glm::vec2 screen) const {
    for (Graphic* g : EventSystem::RaycastAll(screen)) {
      if (&g->gameObject() == &gameObject()) continue;
      for (Transform* t = &g->gameObject().transform(); t && t != &transform(); t = t->parent())
        if (auto* b = t->gameObject().template GetComponent<Button>())
          if (t->gameObject().activeInHierarchy()) return b;
    }
    return nullptr;
  }
  T* CellUnder(glm::vec2 screen) const {
    for (Graphic* g : EventSystem::RaycastAll(screen))
      for (Transform* t = &g->gameObject().transform(); t; t = t->parent())
        if (auto* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
  }
};

}  // namespace kf

KF_ENUM_NAMES(kf::Dir, "Left", "Right")
