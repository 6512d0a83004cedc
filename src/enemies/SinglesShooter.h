#pragma once
// One shot per attack, through the weapon on the same object.
#include "enemies/IShooter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class SinglesShooter final : public Component, public IShooter {
 public:
  void Awake() override;
  Component& ShooterComponent() override { return *this; }
  kf::Weapon* Weapon() const override { return weapon_.get(); }
  bool IsFiring() const override { return firing_; }
  void Fire(Transform& target) override;

 private:
  Ref<kf::Weapon> weapon_;
  bool firing_ = false;
};

}  // namespace kf
