#pragma once
// Pointer, touch and keyboard state for one frame. Screen positions are in
// pixels with the origin at the bottom-left (y up), as screen projection uses.
// Events arrive from SDL in the game and from an input script in headless runs;
// they are applied at the start of the frame (step 1).
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace kf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Quit, Text };
  Type type = Type::PointerMove;
  glm::vec2 position{0};  // bottom-left origin
  int finger = 0;
  std::string key;        // key name: "A", "D", "Escape", "Space", "F1"...; UTF-8 text for Text
};

class Input {
 public:
  // The mouse acts as the first touch.
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static glm::vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  // With multi-touch off only the first finger acts: a finger that goes down
  // while another is down is ignored until it lifts, even after the first lifts.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // Text typed this frame (UTF-8), for text fields.
  static const std::string& inputString();
  static bool GetKeyDown(const std::string& key);
  static bool GetKey(const std::string& key);
  static bool GetKeyUp(const std::string& key);

  // Feeding (window, input script, tests).
  static void Push(const InputEvent& e);
  // Applies queued events: called once at the start of every frame.
  static void BeginFrame();
  // The events that the last BeginFrame applied, in order (recording a session).
  static const std::vector<InputEvent>& appliedThisFrame();
  static void Reset();
  static bool quitRequested();
};

// Screen size in pixels (the window's drawable size, or the headless size).
class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);
  static float dpi();
};

}  // namespace kf
