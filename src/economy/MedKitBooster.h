#pragma once
// The med kit: restores MedKitData.Health at once (up to the hero's maximum),
// shows the heal effect and the health bar's pulse, then deactivates itself.
#include "economy/Booster.h"

namespace kf {

class MedKitBooster final : public Booster {
 public:
  static constexpr int VibrationMs = 200;
  MedKitBooster() : Booster(BoosterName::MedKit, "MedKitBooster") {}

 protected:
  bool Accepts(const BoosterData& data) const override { return dynamic_cast<const MedKitData*>(&data); }
  void DoActivate(IBoosterTarget& target) override;
  void DoDeactivate() override { MarkDeactivated(); }
  void DoTick(float) override {}
};

}  // namespace kf
