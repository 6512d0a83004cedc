#pragma once
// Routes the pointer and the touches to interface objects.
//
// Raycast: the topmost Graphic under a screen point whose raycastTarget is on,
// inside its masks, under CanvasGroups that block raycasts, in the canvas drawn
// last. Events go to the nearest object, from the hit object up through its
// parents, that handles them (IPointerHandler::HandledPointerEvents):
//   enter/exit, down, up, click (down and up on the same handler, with no drag
//   in between), begin drag / drag / end drag (after the pointer moved
//   dragThreshold pixels from the press).
// The mouse is pointer kMouse; a finger is its finger id. While any touch is
// down, touches drive events; otherwise the mouse does (so a mouse that also
// shows up as the first touch is not handled twice).
//
// IsPointerOverGameObject answers from the pointer's position at the moment of
// the call, so game code sees the same answer whatever runs first in a frame.
#include <functional>
#include <map>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

class GameObject;
class Graphic;

constexpr int kMouse = -1;

struct PointerEventData {
  int pointerId = kMouse;
  glm::vec2 position{0};
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
  double pressTime = 0;            // real seconds
  Ref<GameObject> hit;             // topmost raycast target under the pointer
  Ref<GameObject> pressRaycast;    // what was hit at the press
  Ref<GameObject> pointerPress;    // handler that took the press (down or click)
  Ref<GameObject> pointerDrag;     // handler that takes drags
  Ref<GameObject> pointerEnter;    // handler the pointer is over
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
};

enum PointerEvents : unsigned {
  kPointerEnterExit = 1u << 0,
  kPointerDown = 1u << 1,
  kPointerUp = 1u << 2,
  kPointerClick = 1u << 3,
  kPointerDrag = 1u << 4,  // begin drag, drag, end drag
};

enum class PointerEvent { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

// Implemented by components that react to the pointer.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual unsigned HandledPointerEvents() const = 0;
  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
};

class EventSystem {
 public:
  // Topmost raycast target under a screen point (bottom-left origin), or null.
  static Graphic* Raycast(glm::vec2 screen);
  // Every raycast target under the point, topmost first, down to the first
  // one that blocks (all of them: every target blocks what lies below).
  static std::vector<Graphic*> RaycastAll(glm::vec2 screen);

  // Is the pointer (kMouse) or the finger over an interface element?
  static bool IsPointerOverGameObject(int pointerId = kMouse);
  // Is any current touch (or the held mouse) over the interface?
  static bool IsAnyPointerOverGameObject();

  // The nearest object from `from` up that handles the events in `mask`.
  static GameObject* FindHandler(GameObject* from, unsigned mask);
  // Sends one event to every handler on `target` (not its parents). False if none handled it.
  static bool Send(GameObject* target, PointerEvent event, PointerEventData& data);

  // Runs one frame of event routing from Input (the UI module calls it after
  // input is sampled).
  static void Process();
  // The press/drag state of a pointer, or null when it is not tracked.
  static const PointerEventData* Pointer(int pointerId);
  // Pixels the pointer must travel before a drag begins (10 at 1080 lines).
  static float DragThreshold();
  // Forgets every pointer (scene loads, tests).
  static void Reset();

  // Something drawn over every canvas (the developer overlay) that takes the
  // pointer where it lies: such points count as over the interface and reach
  // no widget under them.
  static void SetOverlayHitTest(std::function<bool(glm::vec2 screen)> test);
  static bool OverlayHit(glm::vec2 screen);

  // Focused text input (InputField) receives typed text.
  static void SetFocus(GameObject* go);
  static GameObject* focus();
};

}  // namespace kf
