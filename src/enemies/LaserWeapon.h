#pragma once
// The laser-bolt weapon: its bolt flies along the barrel, not at the hero, so
// it hits only where the attack cycle has aimed the gun.
#include "enemies/Weapon.h"

namespace kf {

class LaserWeapon final : public Weapon {
 public:
  void Fire(Transform& target) override;
};

}  // namespace kf
