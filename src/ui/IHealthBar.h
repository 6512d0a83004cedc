#pragma once
// The hero's health bar on the heads-up display, as the boosters make it pulse:
// the health pulse when health is restored, the bar's pulse when a med kit is
// refused at full health.
namespace kf {

class IHealthBar {
 public:
  virtual void PlayHealthPulseAnim() = 0;
  virtual void PlayHealthbarPulseAnim() = 0;

 protected:
  ~IHealthBar() = default;
};

}  // namespace kf
