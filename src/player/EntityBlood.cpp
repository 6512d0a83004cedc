/*
 * Two components that play an assigned particle system on request and do nothing when none is
 * assigned.
 */
#include "player/EntityBlood.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/ParticleSystem.h"

namespace kf {

KF_REGISTER_COMPONENT(EntityBlood);
KF_REGISTER_COMPONENT(JumpExplosion);

void EntityBlood::Describe(FieldVisitor& f) { f("bloodEffect", bloodEffect); }

void EntityBlood::ShowBlood() {
  if (ParticleSystem* ps = bloodEffect.get()) {
    ps->Clear();
    ps->Play();
  }
}

void JumpExplosion::Describe(FieldVisitor& f) { f("JumpEffect", JumpEffect); }

// Unlike ShowBlood, this does not clear first, so an earlier puff is not cut off.
void JumpExplosion::Play() {
  if (ParticleSystem* ps = JumpEffect.get()) ps->Play();
}

}  // namespace kf
