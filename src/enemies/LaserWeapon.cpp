/*
 * Launches the shell along the barrel and ignores the target; the ray given to OnFire carries that
 * same direction.
 */
#include "enemies/LaserWeapon.h"

#include "platform/assets/ComponentRegistry.h"

namespace kf {

KF_REGISTER_COMPONENT(LaserWeapon);

void LaserWeapon::Fire(Transform&) {
  ShotEffects();
  const Vec3 along = GetFireNormalize();
  Launch(along);
  CallFire();
  OnFire(Ray(GetPosFire(), along));
}

}  // namespace kf
