/*
 * Turns sampled touches or the mouse into pointer events on interface objects. Process makes one
 * Sample per pointer, and ProcessPointer compares it with the state kept for that id and sends
 * what changed. Targets come from Raycast, which walks the canvases in draw order and takes the
 * last hit, and from FindHandler, which climbs to an object that handles the event. The
 * per-pointer state, the focus and the overlay test live in one static State, which Reset clears
 * except for the overlay test.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace kf {

namespace {
struct State {
  std::map<int, PointerEventData> pointers;
  Ref<GameObject> focus;
  std::function<bool(glm::vec2)> overlay;
};
State& S() {
  static State s;
  return s;
}

unsigned MaskOf(PointerEvent e) {
  switch (e) {
    case PointerEvent::Enter:
    case PointerEvent::Exit: return kPointerEnterExit;
    case PointerEvent::Down: return kPointerDown;
    case PointerEvent::Up: return kPointerUp;
    case PointerEvent::Click: return kPointerClick;
    default: return kPointerDrag;
  }
}

// Gives the component as a handler if it is enabled, not being destroyed and takes at least one
// event in the mask, otherwise null.
IPointerHandler* AsHandler(Component* c, unsigned mask) {
  if (!c || c->IsDestroying() || !c->enabled()) return nullptr;
  auto* h = dynamic_cast<IPointerHandler*>(c);
  return h && (h->HandledPointerEvents() & mask) ? h : nullptr;
}

// Collects hits in draw order, bottom first.
void CollectHits(glm::vec2 screen, std::vector<Graphic*>& out) {
  auto canvases = Canvas::RootCanvasesInDrawOrder();
  for (Canvas* c : canvases)
    WalkCanvas(*c, [&](const UiNode& n) {
      // The walk goes on below a group that lets taps through, because a child group with
      // ignoreParentGroups may block them again.
      if (!n.blocksRaycasts) return true;
      for (Graphic* g : n.rect->parts().graphics) {
        if (!g->enabled() || !g->raycastTarget || g->IsDestroying()) continue;
        if (n.clipped && !n.clip.Contains(screen)) continue;
        // An object scaled to nothing has no inverse map and cannot be hit.
        if (std::abs(glm::determinant(n.toScreen)) < 1e-12f) continue;
        // Testing in the object's own space keeps hits exact for rotated or scaled objects.
        glm::vec2 local = Apply(glm::inverse(n.toScreen), screen);
        if (n.local.Contains(local) && g->HitTest(local, n.local)) out.push_back(g);
      }
      return true;
    });
}

// False means the finger is not among the current touches, and pos is then left unset.
bool PointerPosition(int id, glm::vec2& pos) {
  if (id == kMouse) {
    pos = Input::mousePosition();
    return true;
  }
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.fingerId == id) {
      pos = t.position;
      return true;
    }
  }
  return false;
}

void SendIf(const Ref<GameObject>& target, PointerEvent e, PointerEventData& d) {
  if (GameObject* go = target.get()) EventSystem::Send(go, e, d);
}

struct Sample {
  int id;
  glm::vec2 pos;
  bool down, up, held;
};

// The order is hover, press, drag, release. A press and release sampled in the same frame pass
// through both blocks of one call, so a very quick tap still clicks.
void ProcessPointer(const Sample& s) {
  State& st = S();
  bool tracked = st.pointers.count(s.id) > 0;
  PointerEventData& p = st.pointers[s.id];
  p.pointerId = s.id;
  // A pointer seen for the first time has no earlier position, so its delta is zero instead of a
  // jump from the origin.
  p.delta = tracked ? s.pos - p.position : glm::vec2(0);
  p.position = s.pos;
  Graphic* g = EventSystem::OverlayHit(s.pos) ? nullptr : EventSystem::Raycast(s.pos);
  p.hit = g ? &g->gameObject() : nullptr;

  // Hover: the mouse hovers freely; a finger is over things only while down.
  GameObject* enter = (s.id == kMouse || s.held || s.down) ? EventSystem::FindHandler(p.hit.get(), kPointerEnterExit) : nullptr;
  if (enter != p.pointerEnter.get()) {
    // Exit goes out while pointerEnter still names the old object, and Enter after it names the
    // new one.
    SendIf(p.pointerEnter, PointerEvent::Exit, p);
    p.pointerEnter = enter;
    SendIf(p.pointerEnter, PointerEvent::Enter, p);
  }

  if (s.down) {
    p.pressed = true;
    p.pressPosition = s.pos;
    p.pressTime = Time::realtimeSinceStartup();
    p.delta = {0, 0};
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressRaycast = p.hit;
    GameObject* press = EventSystem::FindHandler(p.hit.get(), kPointerDown);
    // With no down handler, the click handler is recorded as the press target, so the release has
    // something to compare with.
    if (press) EventSystem::Send(press, PointerEvent::Down, p);
    else press = EventSystem::FindHandler(p.hit.get(), kPointerClick);
    p.pointerPress = press;
    // The drag handler is searched for separately: a button inside a page view can take the press
    // while the view takes the drag.
    p.pointerDrag = EventSystem::FindHandler(p.hit.get(), kPointerDrag);
    // A press anywhere else ends text editing.
    if (GameObject* f = st.focus.get(); f && (!p.hit || !p.hit->transform().IsChildOf(&f->transform())))
      st.focus = nullptr;
  }

  if (p.pressed && !s.down) {
    // The distance is measured from the press point, not summed along the path, so jitter around
    // one spot does not start a drag.
    if (p.pointerDrag && !p.dragging && glm::length(s.pos - p.pressPosition) >= EventSystem::DragThreshold()) {
      p.dragging = true;
      SendIf(p.pointerDrag, PointerEvent::BeginDrag, p);
      // A drag taken by another handler (a page view under a button) cancels the press.
      if (p.pointerPress.get() != p.pointerDrag.get()) {
        SendIf(p.pointerPress, PointerEvent::Up, p);
        p.pointerPress = nullptr;
      }
      // Once a drag begins the release makes no click, even when one object handles both.
      p.eligibleForClick = false;
    }
    if (p.dragging && p.delta != glm::vec2(0)) SendIf(p.pointerDrag, PointerEvent::Drag, p);
  }

  // Up comes before Click and Click before EndDrag, and the press state is cleared after all
  // three, so handlers can still read it.
  if (s.up && p.pressed) {
    SendIf(p.pointerPress, PointerEvent::Up, p);
    GameObject* click = EventSystem::FindHandler(p.hit.get(), kPointerClick);
    if (p.eligibleForClick && click && click == p.pointerPress.get()) EventSystem::Send(click, PointerEvent::Click, p);
    if (p.dragging) SendIf(p.pointerDrag, PointerEvent::EndDrag, p);
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
  }
  // A lifted finger leaves what it was over and is forgotten. The mouse entry stays, since hover
  // and delta go on between presses.
  if (s.up && s.id != kMouse) {
    SendIf(p.pointerEnter, PointerEvent::Exit, p);
    st.pointers.erase(s.id);
  }
}
}  // namespace

Graphic* EventSystem::Raycast(glm::vec2 screen) {
  std::vector<Graphic*> hits;
  CollectHits(screen, hits);
  return hits.empty() ? nullptr : hits.back();
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) {
  std::vector<Graphic*> hits;
  CollectHits(screen, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  glm::vec2 pos;
  return PointerPosition(pointerId, pos) && (OverlayHit(pos) || Raycast(pos) != nullptr);
}

bool EventSystem::IsAnyPointerOverGameObject() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    glm::vec2 p = Input::GetTouch(i).position;
    if (OverlayHit(p) || Raycast(p)) return true;
  }
  return IsPointerOverGameObject(kMouse);
}

void EventSystem::SetOverlayHitTest(std::function<bool(glm::vec2)> test) { S().overlay = std::move(test); }
bool EventSystem::OverlayHit(glm::vec2 screen) { return S().overlay && S().overlay(screen); }

GameObject* EventSystem::FindHandler(GameObject* from, unsigned mask) {
  // Inactive or dying objects are stepped over, and the climb continues with their parents.
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    GameObject& go = t->gameObject();
    if (!go.activeInHierarchy() || go.IsDestroying()) continue;
    for (auto& c : go.components())
      if (AsHandler(c.get(), mask)) return &go;
  }
  return nullptr;
}

bool EventSystem::Send(GameObject* target, PointerEvent e, PointerEventData& d) {
  if (!target || !target->activeInHierarchy()) return false;
  unsigned mask = MaskOf(e);
  // Handlers may add or remove components: work on a snapshot, through Refs.
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (AsHandler(c.get(), mask)) handlers.emplace_back(c.get());
  bool any = false;
  for (auto& r : handlers) {
    // Checked again because an earlier handler in this loop may have disabled or removed this
    // component.
    IPointerHandler* h = AsHandler(r.get(), mask);
    if (!h) continue;
    any = true;
    switch (e) {
      case PointerEvent::Enter: h->OnPointerEnter(d); break;
      case PointerEvent::Exit: h->OnPointerExit(d); break;
      case PointerEvent::Down: h->OnPointerDown(d); break;
      case PointerEvent::Up: h->OnPointerUp(d); break;
      case PointerEvent::Click: h->OnPointerClick(d); break;
      case PointerEvent::BeginDrag: h->OnBeginDrag(d); break;
      case PointerEvent::Drag: h->OnDrag(d); break;
      case PointerEvent::EndDrag: h->OnEndDrag(d); break;
    }
  }
  return any;
}

void EventSystem::Process() {
  State& st = S();
  std::vector<int> seen;
  if (Input::touchCount() > 0) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      bool down = t.phase == TouchPhase::Began;
      // A finger counts as held from its first frame until the one in which it ends.
      ProcessPointer(Sample{t.fingerId, t.position, down, up, !up});
      seen.push_back(t.fingerId);
    }
  } else {
    ProcessPointer(Sample{kMouse, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                          Input::GetMouseButton(0)});
    seen.push_back(kMouse);
  }
  // A finger that vanished without an end (multi-touch switched off, focus
  // lost) is released where it was last seen, without a click.
  std::vector<int> gone;
  // Ids are collected first because ProcessPointer erases the finger from this same map, which
  // would break the loop.
  for (auto& [id, p] : st.pointers)
    if (id != kMouse && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
  for (int id : gone) {
    PointerEventData& p = st.pointers[id];
    p.eligibleForClick = false;
    // Using the last known position makes the delta zero, so the release sends no extra Drag.
    ProcessPointer(Sample{id, p.position, false, true, false});
  }
}

const PointerEventData* EventSystem::Pointer(int pointerId) {
  auto& m = S().pointers;
  auto it = m.find(pointerId);
  return it == m.end() ? nullptr : &it->second;
}

// The threshold grows with screen height but stays at 10 or more: 10 pixels at 720 lines, 20 at
// 2160.
float EventSystem::DragThreshold() { return 10.0f * std::max(1.0f, Canvas::ScreenSize().y / 1080.0f); }

// Pointers are dropped without Exit, Up or EndDrag being sent.
void EventSystem::Reset() {
  auto overlay = std::move(S().overlay);  // installed by a module, outlives scenes
  S() = State{};
  S().overlay = std::move(overlay);
}

void EventSystem::SetFocus(GameObject* go) { S().focus = go; }
GameObject* EventSystem::focus() { return S().focus.get(); }

}  // namespace kf
