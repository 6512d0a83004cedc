/*
 * Aims an enemy's gun and fires its shell. Fire plays the effects, launches the shell toward the
 * target, then runs the CallFire hook and raises OnFire last, so listeners find the shell already
 * in flight. OnFire comes even when no shell could be made.
 */
#include "enemies/Weapon.h"

#include <cmath>

#include "audio/IAudioCues.h"
#include "enemies/EnemyMath.h"
#include "enemies/Shell.h"
#include "enemies/ShellGenerator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/ParticleSystem.h"

namespace kf {

KF_REGISTER_COMPONENT(Weapon);
KF_REGISTER_COMPONENT(Piston);

void Weapon::Describe(FieldVisitor& f) {
  f("firePoint", firePoint);
  f("baseWeapon", baseWeapon);
  f("shell", shell);
  f("Damage", Damage);
  f("muzzleFlash", muzzleFlash);
}

void Weapon::Awake() { audio_ = Services().Ref<IAudioCues>(); }

Vec3 Weapon::GetFireNormalize() const {
  return firePoint ? firePoint->forward() : transform().forward();
}

Vec3 Weapon::GetPosFire() const {
  Vec3 p = firePoint ? firePoint->position() : transform().position();
  p.z = 0;
  return p;
}

void Weapon::SetDirection(const Vec3& normalize) {
  Transform* t = baseWeapon ? baseWeapon.get() : &transform();
  if (glm::length(normalize) < 1e-6f) return;
  // The dot product's absolute value is compared because a quaternion and its negative are the
  // same rotation. The limit of 0.999999 lets the gun lag by about 0.16 degrees at most.
  const Quat look = enemymath::LookRotation(normalize);
  // Turning the gun re-poses its parts and the hands on it: only when the aim has moved.
  if (std::abs(glm::dot(t->rotation(), look)) < 0.999999f) t->SetRotation(look);
}

void Weapon::SetRotation(const Quat& rotation) {
  (baseWeapon ? baseWeapon.get() : &transform())->SetRotation(rotation);
}

void Weapon::ShotEffects() {
  if (IAudioCues* a = audio_.get()) a->PlayEnemyAttackSound();
  if (muzzleFlash) muzzleFlash->Play();
}

Shell* Weapon::Launch(const Vec3& direction) {
  // A weapon without a shell template cannot fire projectiles.
  const auto t = GetShell();
  if (!t) return nullptr;
  Shell* s = ShellGenerator::CreateShell(*t, *this);
  // CreateShell has already sent the shell along the barrel; this second start replaces that
  // velocity with the wanted direction.
  if (s) s->StartFly(direction);
  return s;
}

void Weapon::Fire(Transform& target) {
  ShotEffects();
  const Vec3 from = GetPosFire();
  const Vec3 d = enemymath::SafeNormalize(target.position() - from);
  Launch(d);
  CallFire();
  // With the target right at the muzzle there is no direction to it, so listeners get the
  // barrel's.
  OnFire(Ray(from, d == Vec3(0.0f) ? GetFireNormalize() : d));
}

}  // namespace kf
