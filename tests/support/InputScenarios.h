#pragma once
// Input as a player gives it, for tests and benchmarks: a key press and a drag
// with its release, in screen pixels from the bottom-left corner.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace kf::test {

inline void PushKey(InputEvent::Type type, const std::string& key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  Input::Push(e);
}

// Down in one frame, up in the next (what a developer key or a tap on a key is).
inline void PressKey(Engine& engine, const std::string& key) {
  PushKey(InputEvent::Type::KeyDown, key);
  engine.Step();
  PushKey(InputEvent::Type::KeyUp, key);
  engine.Step();
}

inline void PointerDown(glm::vec2 p) { Input::Push({InputEvent::Type::PointerDown, p}); }
inline void PointerMove(glm::vec2 p) { Input::Push({InputEvent::Type::PointerMove, p}); }
inline void PointerUp(glm::vec2 p) { Input::Push({InputEvent::Type::PointerUp, p}); }

// Presses at `from`, drags by `drag` over `frames` frames, releases; `whileHeld`
// runs on the last held frame (a test reads the aim there).
template <class F>
void DragAndRelease(Engine& engine, glm::vec2 from, glm::vec2 drag, int frames, F&& whileHeld) {
  PointerDown(from);
  engine.Step();
  for (int i = 0; i < frames; ++i) {
    PointerMove(from + drag * float(i + 1) / float(frames));
    engine.Step();
  }
  whileHeld();
  PointerUp(from + drag);
  engine.Step();
}
inline void DragAndRelease(Engine& engine, glm::vec2 from, glm::vec2 drag, int frames = 5) {
  DragAndRelease(engine, from, drag, frames, [] {});
}

}  // namespace kf::test
