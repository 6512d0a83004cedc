/*
 * Registers the component and exposes its three references to the field visitor, under the same
 * names as the C++ members.
 */
#include "player/AnimationMaterial.h"

#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/CapsuleCollider.h"

namespace kf {

KF_REGISTER_COMPONENT(AnimationMaterial);

void AnimationMaterial::Describe(FieldVisitor& f) {
  f("controller", controller);
  f("PlayerSkin", PlayerSkin);
  f("PlayerCollider", PlayerCollider);
}

}  // namespace kf
