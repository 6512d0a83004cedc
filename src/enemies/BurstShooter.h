#pragma once
// A burst: `ShotsCount` shots `DelayBetweenShots` seconds of game time apart,
// each aimed at where the target is then. The wait also follows the last shot,
// so the shooter is busy for ShotsCount x DelayBetweenShots.
#include "enemies/IShooter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class BurstShooter final : public Component, public IShooter {
 public:
  int ShotsCount = 3;
  float DelayBetweenShots = 0.15f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDisable() override { firing_ = false; }
  Component& ShooterComponent() override { return *this; }
  kf::Weapon* Weapon() const override { return weapon_.get(); }
  bool IsFiring() const override { return firing_; }
  void Fire(Transform& target) override;

 private:
  Routine Burst(Ref<Transform> target);
  Ref<kf::Weapon> weapon_;
  bool firing_ = false;
};

}  // namespace kf
