#include "platform/anim/RagdollDemo.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {

void RagdollDemo::Describe(FieldVisitor& f) {
  f("target", target);
  f("impulse", impulse);
  f("standTime", standTime);
  f("lieTime", lieTime);
  f("getUpTime", getUpTime);
}

void RagdollDemo::Start() { StartRoutine(Cycle()); }

Routine RagdollDemo::Cycle() {
  while (true) {
    co_await WaitSeconds{standTime};
    if (!target) co_return;
    target->TakeOverWithImpulse(impulse);
    co_await WaitSeconds{lieTime};
    if (!target) co_return;
    // Stand up where the body lies: the character's root goes under the hips.
    if (Transform* hips = target->hipsBone()) {
      const Vec3 lying = hips->position();
      Transform& root = target->transform();
      root.SetPosition(Vec3(lying.x, root.position().y, root.position().z));
      hips->SetPosition(lying);
    }
    if (auto* getUp = target->gameObject().GetComponent<RagdollGetUp>()) getUp->StartGetUp();
    co_await WaitSeconds{getUpTime};
    if (target) target->EnableSolvers();
    impulse.x = -impulse.x;  // knocked back the other way next time, so it stays on the stage
  }
}

KF_REGISTER_COMPONENT(RagdollDemo);

}  // namespace kf
