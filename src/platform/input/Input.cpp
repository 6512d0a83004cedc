/*
 * Turns queued input events into the mouse, touch and key state that the game reads during a
 * frame. Push only appends under a lock, so events may come from another thread. BeginFrame takes
 * the whole queue and applies it in order, and the getters show that result until the next
 * BeginFrame. They take no lock, so they belong on the thread that calls it. Pointer events also
 * make touches, and finger 0 also moves and presses the mouse.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace kf {
namespace {
struct State {
  std::vector<InputEvent> queue;
  std::vector<InputEvent> applied;  // the events of this frame, in order
  // Frame state.
  bool mouseDown = false, mouseHeld = false, mouseUp = false;
  glm::vec2 mousePos{0};
  std::vector<Touch> touches;  // the mouse is finger 0 when no real touch is active
  std::set<int> ignoredFingers;  // went down while multi-touch was off and another finger was down
  std::string typed;
  std::set<std::string> keysHeld, keysDown, keysUp;
  bool multiTouch = true;
  bool quit = false;
  int width = 1280, height = 720;
};
State& S() {
  static State s;
  return s;
}
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}

// The pointer leads into the touches vector, so it holds only until a touch is added or erased.
Touch* FindTouch(int finger) {
  for (auto& t : S().touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
// mouseDown is included so that a press and release within one frame still reads as held for that
// frame.
bool Input::GetMouseButton(int button) { return button == 0 && (S().mouseHeld || S().mouseDown); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
glm::vec2 Input::mousePosition() { return S().mousePos; }

// With multi-touch off at most one touch is reported, even if more were down when it was switched
// off.
int Input::touchCount() {
  const int n = static_cast<int>(S().touches.size());
  return S().multiTouch ? n : std::min(n, 1);
}

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) return {};
  return S().touches[index];
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::GetKeyDown(const std::string& key) { return S().keysDown.count(key) != 0; }
bool Input::GetKey(const std::string& key) { return S().keysHeld.count(key) != 0; }
bool Input::GetKeyUp(const std::string& key) { return S().keysUp.count(key) != 0; }
bool Input::quitRequested() { return S().quit; }
const std::string& Input::inputString() { return S().typed; }

void Input::Push(const InputEvent& e) {
  std::lock_guard<std::mutex> lock(QueueMutex());
  S().queue.push_back(e);
}

void Input::BeginFrame() {
  State& s = S();
  std::vector<InputEvent> events;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    // Swapping keeps the lock short; events pushed from here on wait for the next frame.
    events.swap(s.queue);
  }
  s.applied = events;
  s.mouseDown = s.mouseUp = false;
  s.keysDown.clear();
  s.keysUp.clear();
  s.typed.clear();
  // Touches that ended last frame are gone; the rest stand still unless moved.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0);
  }
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::TouchDown: {
        if (e.type == InputEvent::Type::PointerDown || e.finger == 0) {
          s.mouseDown = !s.mouseHeld;
          s.mouseHeld = true;
          s.mousePos = e.position;
        }
        Touch* t = FindTouch(e.finger);
        // With multi-touch off, a second finger gets no touch entry, so its later moves and
        // release change no touch.
        if (!t && !s.multiTouch && !s.touches.empty()) {
          s.ignoredFingers.insert(e.finger);
          break;
        }
        if (!t) {
          s.touches.push_back({e.finger, e.position, glm::vec2(0), TouchPhase::Began});
        } else {
          // A finger lifted and pressed again within one frame reuses its entry, and Began
          // replaces Ended.
          t->position = e.position;
          t->phase = TouchPhase::Began;
        }
        break;
      }
      case InputEvent::Type::PointerMove:
      case InputEvent::Type::TouchMove: {
        if (e.type == InputEvent::Type::PointerMove || e.finger == 0) s.mousePos = e.position;
        if (Touch* t = FindTouch(e.finger)) {
          // Adds up over the frame: moves from 10 to 14 and then to 13 give 4 - 1 = 3.
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // A touch that began this frame stays Began when it also moves, so its start is not
          // missed.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      }
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::TouchUp: {
        if (e.type == InputEvent::Type::PointerUp || e.finger == 0) {
          if (s.mouseHeld) s.mouseUp = true;
          s.mouseHeld = false;
          s.mousePos = e.position;
        }
        if (Touch* t = FindTouch(e.finger)) {
          t->position = e.position;
          // The entry stays for the rest of this frame so the end can be seen; the next BeginFrame
          // erases it.
          t->phase = TouchPhase::Ended;
        }
        s.ignoredFingers.erase(e.finger);
        break;
      }
      case InputEvent::Type::KeyDown:
        // Repeated KeyDown events for a key already held do not count as new presses.
        if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
        s.keysHeld.insert(e.key);
        break;
      case InputEvent::Type::KeyUp:
        if (s.keysHeld.count(e.key)) s.keysUp.insert(e.key);
        s.keysHeld.erase(e.key);
        break;
      case InputEvent::Type::Quit: s.quit = true; break;
      case InputEvent::Type::Text: s.typed += e.key; break;
    }
  }
}

const std::vector<InputEvent>& Input::appliedThisFrame() { return S().applied; }

// Drops queued events and all held state but keeps the screen size, which is stored in the same
// State.
void Input::Reset() {
  std::lock_guard<std::mutex> lock(QueueMutex());
  State& s = S();
  const int w = s.width, h = s.height;
  s = State();
  s.width = w;
  s.height = h;
}

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int w, int h) {
  // Kept at 1 or more, so a size of 0 by 720 becomes 1 by 720 and dividing by it stays defined.
  S().width = std::max(1, w);
  S().height = std::max(1, h);
}
float Screen::dpi() { return 160.0f; }

}  // namespace kf
