/*
 * Heals the target in a single call, with no ticking phase.
 */
#include "economy/MedKitBooster.h"

#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"
#include "player/IBoosterTarget.h"
#include "ui/IHealthBar.h"

namespace kf {

void MedKitBooster::DoActivate(IBoosterTarget& target) {
  const int amount = static_cast<const MedKitData&>(*Data()).Health;
  target.SetHealth(target.Health() + amount);  // the hero clamps
  target.PlayHealHeartEffect(amount);
  if (auto* bar = target.BoosterTargetComponent().Services().FindService<IHealthBar>()) bar->PlayHealthPulseAnim();
  Vibrate(target, VibrationMs);
  // Activated and deactivated within the same call, so the med kit is not left active for later
  // ticks or a stage-end deactivation.
  MarkActivated();
  Deactivate();
}

}  // namespace kf
