#pragma once
// The shield: for Duration seconds the hero shows its shield and takes neither
// damage nor shots.
#include "economy/Booster.h"
#include "platform/scene/TargetRef.h"

namespace kf {

class ShieldBooster final : public ContinuousBooster {
 public:
  static constexpr int VibrationMs = 200;
  ShieldBooster() : ContinuousBooster(BoosterName::Shield, "ShieldBooster") {}

 protected:
  bool Accepts(const BoosterData& data) const override { return dynamic_cast<const ShieldData*>(&data); }
  void DoActivate(IBoosterTarget& target) override;
  void DoDeactivate() override;

 private:
  TargetRef<IBoosterTarget> target_;
};

}  // namespace kf
