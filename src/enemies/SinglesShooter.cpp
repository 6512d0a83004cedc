/*
 * Passes an attack on to the weapon as a single shot; IsFiring is true only while that call runs,
 * as OnFire listeners see it.
 */
#include "enemies/SinglesShooter.h"

#include "enemies/Weapon.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_COMPONENT(SinglesShooter);

void SinglesShooter::Awake() { weapon_ = Ref<kf::Weapon>(gameObject().GetComponent<kf::Weapon>()); }

void SinglesShooter::Fire(Transform& target) {
  firing_ = true;
  if (kf::Weapon* w = weapon_.get()) w->Fire(target);
  firing_ = false;
}

}  // namespace kf
