/*
 * The ray that does damage follows the barrel and passes its hit to ShotResolver, while the ray
 * announced through OnFire points at the target, so the two differ when the gun is not lined up.
 */
#include "enemies/RaycastWeapon.h"

#include "enemies/EnemyMath.h"
#include "enemies/ShotResolver.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"

namespace kf {

KF_REGISTER_COMPONENT(RaycastWeapon);

void RaycastWeapon::Describe(FieldVisitor& f) {
  Weapon::Describe(f);
  f("Distance", Distance);
  f("PushForce", PushForce);
}

void RaycastWeapon::Fire(Transform& target) {
  ShotEffects();
  const Vec3 from = GetPosFire();
  const Vec3 d = enemymath::SafeNormalize(target.position() - from);
  CallFire();
  RaycastHit hit;
  if (Physics::Raycast(from, GetFireNormalize(), hit, Distance, Layers::GetMask({"Player"})))
    ShotResolver::Resolver(hit, static_cast<float>(PushForce), Damage);
  // A zero d gives no direction to the target, so the barrel's direction is announced instead.
  OnFire(Ray(from, d == Vec3(0.0f) ? GetFireNormalize() : d));
}

}  // namespace kf
