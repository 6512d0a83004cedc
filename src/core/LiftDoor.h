#pragma once
// An elevator car's door: its animator plays "Open" and "Close". The start and
// end elevators drive it, and so does the opening stage's scripted exit.
#include "platform/scene/Component.h"

namespace kf {

class Animator;

class LiftDoor final : public Component {
 public:
  static constexpr const char* OpenTrigger = "Open";
  static constexpr const char* CloseTrigger = "Close";

  void Awake() override;
  void OpenDoor();
  void CloseDoor();
  // The last trigger set ("" before any), for tests and the state snapshot.
  const char* lastTrigger() const { return last_; }

 private:
  void Set(const char* trigger);
  Ref<Animator> _animator;
  const char* last_ = "";
  bool warned_ = false;
};

}  // namespace kf
