#pragma once
// An enemy's gun: the muzzle (its forward axis is the barrel), the part turned
// to aim, the shell it fires and the damage a hit does. The base weapon fires
// a shell straight at where the hero is now; RaycastWeapon hits along the
// barrel at once; LaserWeapon sends a bolt along the barrel.
//
// What must stay true: OnFire is raised once per shot with the muzzle position
// and the shot's direction; aiming never tilts the gun out of the play plane.
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ray.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/Transform.h"

namespace kf {

class IAudioCues;
class ParticleSystem;
class Shell;

class Weapon : public Component {
 public:
  Ref<Transform> firePoint;   // the muzzle; forward is the barrel
  Ref<Transform> baseWeapon;  // turned to aim
  AssetRef<Template> shell;   // what a projectile weapon fires
  int Damage = 20;
  // A flash at the muzzle on every shot (optional).
  Ref<ParticleSystem> muzzleFlash;

  Event<const Ray&> OnFire;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  virtual void Fire(Transform& target);
  // A hook after each shot; nothing in the base.
  virtual void CallFire() {}

  std::shared_ptr<Template> GetShell() const { return shell.shared(); }
  // The barrel's direction (the muzzle's forward axis).
  Vec3 GetFireNormalize() const;
  // The muzzle position in the play plane (z = 0).
  Vec3 GetPosFire() const;
  // Turns the aimed part to look along `normalize` (world up stays up).
  void SetDirection(const Vec3& normalize);
  void SetRotation(const Quat& rotation);

 protected:
  // The attack sound and the muzzle flash every kind of shot makes.
  void ShotEffects();
  // Creates the shell and starts it along `direction`; null without a shell template.
  Shell* Launch(const Vec3& direction);

  ServiceRef<IAudioCues> audio_;
};

// A weapon type with no behaviour of its own (the piston kinds fire their shell as any weapon).
class Piston final : public Weapon {};

}  // namespace kf
