#pragma once
// Builds small interface trees in code and drives the pointer, for the
// interface tests. The engine runs headless on the manual clock with the UI
// module, at 1280x720 unless a test sets another screen size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/TestEngine.h"

namespace kf::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetUiCaches();
    Input::SetMultiTouchEnabled(true);
    engine->AddModule(std::make_unique<UiModule>());
  }
  void TearDown() override {
    EngineTest::TearDown();
    ResetUiCaches();
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = Create(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  // A rect under `parent`: anchors both at `anchor`, the pivot in the middle.
  RectTransform* MakeRect(Component* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size) {
    GameObject* go = scene().CreateObject(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  template <class T>
  T* MakeWidget(Component* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    RectTransform* rt = MakeRect(parent, name, anchor, pos, size);
    rt->gameObject().AddComponent<Image>();
    return rt->gameObject().AddComponent<T>();
  }

  // Pointer actions at screen pixels (bottom-left origin), one frame each.
  void Down(glm::vec2 p, int finger = -1) { Push(finger < 0 ? InputEvent::Type::PointerDown : InputEvent::Type::TouchDown, p, finger); }
  void Move(glm::vec2 p, int finger = -1) { Push(finger < 0 ? InputEvent::Type::PointerMove : InputEvent::Type::TouchMove, p, finger); }
  void Up(glm::vec2 p, int finger = -1) { Push(finger < 0 ? InputEvent::Type::PointerUp : InputEvent::Type::TouchUp, p, finger); }
  void Tap(glm::vec2 p) {
    Down(p);
    Step();
    Up(p);
    Step();
  }
  void Push(InputEvent::Type t, glm::vec2 p, int finger) {
    InputEvent e;
    e.type = t;
    e.position = p;
    e.finger = finger < 0 ? 0 : finger;
    Input::Push(e);
  }
};

}  // namespace kf::test
