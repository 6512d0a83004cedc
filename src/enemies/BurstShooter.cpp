/*
 * Turns one Fire() call into a timed series of shots, run as a routine. firing_ is set before the
 * routine starts and cleared when it ends; AttackTarget reads it through IsFiring() and holds its
 * cycle meanwhile.
 */
#include "enemies/BurstShooter.h"

#include "enemies/Weapon.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(BurstShooter);

void BurstShooter::Describe(FieldVisitor& f) {
  f("ShotsCount", ShotsCount);
  f("DelayBetweenShots", DelayBetweenShots);
}

void BurstShooter::Awake() { weapon_ = Ref<kf::Weapon>(gameObject().GetComponent<kf::Weapon>()); }

void BurstShooter::Fire(Transform& target) {
  firing_ = true;
  if (ShotsCount <= 0) {
    firing_ = false;
    return;
  }
  // Passed as a Ref so the routine can notice between shots that the target is gone.
  StartRoutine(Burst(Ref<Transform>(&target)));
}

Routine BurstShooter::Burst(Ref<Transform> target) {
  for (int i = 0; i < ShotsCount; ++i) {
    // A target gone mid-burst (the hero's scene unloading) ends it quietly.
    if (!target) break;
    if (kf::Weapon* w = weapon_.get()) w->Fire(*target);
    co_await WaitSeconds{DelayBetweenShots};
  }
  firing_ = false;
}

}  // namespace kf
