#pragma once
// A weapon that hits at once along its barrel (the sniper): a ray of `Distance`
// from the muzzle against the hero's layer only. It goes where the barrel
// points, whatever the shot was meant for.
#include "enemies/Weapon.h"

namespace kf {

class RaycastWeapon final : public Weapon {
 public:
  float Distance = 30.0f;
  int PushForce = 4;

  void Describe(FieldVisitor& f) override;
  void Fire(Transform& target) override;
};

}  // namespace kf
