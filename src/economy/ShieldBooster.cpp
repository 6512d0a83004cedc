/*
 * Switches the target's shield on and off, keeping a TargetRef to it between activation and
 * deactivation.
 */
#include "economy/ShieldBooster.h"

#include "player/IBoosterTarget.h"

namespace kf {

void ShieldBooster::DoActivate(IBoosterTarget& target) {
  target_ = TargetRef<IBoosterTarget>(target.BoosterTargetComponent(), &target);
  target.SetActiveShield(true);
  target.SetShielded(true);
  Vibrate(target, VibrationMs);
  MarkActivated();
}

void ShieldBooster::DoDeactivate() {
  // The target may have gone before the time ran out; the booster is marked deactivated
  // regardless.
  if (IBoosterTarget* hero = target_.get()) {
    hero->SetActiveShield(false);
    hero->SetShielded(false);
  }
  MarkDeactivated();
}

}  // namespace kf
