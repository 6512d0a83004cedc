/*
 * Switches one hint object on or off, at once or through a routine that waits first. Awake and
 * OnDestroy handle the shared Singleton pointer through which other code can reach the hint.
 */
#include "player/DragToAim.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Objects.h"

namespace kf {

DragToAim* DragToAim::Singleton = nullptr;
KF_REGISTER_COMPONENT(DragToAim);

void DragToAim::Describe(FieldVisitor& f) { f("uiObject", uiObject); }
void DragToAim::Awake() { SingletonKeepFirst(Singleton, this); }
void DragToAim::OnDestroy() { SingletonClear(Singleton, this); }

// uiObject may be unassigned; showing and hiding then do nothing.
void DragToAim::Show() {
  if (uiObject) uiObject->SetActive(true);
}

void DragToAim::Hide() {
  if (uiObject) uiObject->SetActive(false);
}

void DragToAim::Hide(float delay) {
  if (delay > 0) {
    hide_ = StartRoutine(HideAfter(delay));
    return;
  }
  // At once, and a pending timed hide is dropped with it.
  if (hide_) StopRoutine(hide_);
  hide_ = {};
  Hide();
}

Routine DragToAim::HideAfter(float delay) {
  co_await WaitRealtime{delay};
  Hide();
}

}  // namespace kf
