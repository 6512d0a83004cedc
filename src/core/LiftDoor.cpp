#include "core/LiftDoor.h"

#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(LiftDoor);

void LiftDoor::Awake() { _animator = Ref<Animator>(gameObject().GetComponent<Animator>()); }

void LiftDoor::OpenDoor() { Set(OpenTrigger); }
void LiftDoor::CloseDoor() { Set(CloseTrigger); }

void LiftDoor::Set(const char* trigger) {
  last_ = trigger;
  if (_animator) {
    _animator->SetTrigger(trigger);
  } else if (!warned_) {
    // A door without its animator is an authoring slip: the ride still runs.
    warned_ = true;
    Log::Warning("LiftDoor \"", gameObject().name, "\" has no animator; its door stays as it is");
  }
}

}  // namespace kf
