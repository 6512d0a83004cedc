/*
 * Binds the hero's tuning fields to their asset keys; Sanitize swaps out unusable values in place.
 * It judges the fields as they stand, so it must run after they are filled.
 */
#include "player/PlayerConfig.h"

#include <algorithm>

#include "platform/assets/Fields.h"
#include "platform/log/Log.h"

namespace kf {

KF_REGISTER_CONFIG(PlayerConfig);

void PlayerConfig::Describe(FieldVisitor& f) {
  f("ForceJumpMax", ForceJumpMax);
  f("ForceJumpMin", ForceJumpMin);
  f("MaxHealth", MaxHealth);
  f("InvulnerabilityDuration", InvulnerabilityDuration);
  f("TimeForSlow", TimeForSlow);
  f("JumpInEnemyVelocityMultiplier", JumpInEnemyVelocityMultiplier);
  f("ProjectileReflectionRadius", ProjectileReflectionRadius);
  f("MinVelDotForReflection", MinVelDotForReflection);
  f("BreakableWallAttackImpulse", BreakableWallAttackImpulse);
  f("BreakableWallAttackRadius", BreakableWallAttackRadius);
  f("WallAimAssistSpeed", WallAimAssistSpeed);
}

void PlayerConfig::Sanitize() {
  const PlayerConfig defaults;
  auto fix = [&](const char* name, auto& value, auto fallback, bool bad) {
    if (!bad) return;
    Log::Error("PlayerConfig \"", assetName(), "\": ", name, " = ", value, " cannot work; using ", fallback);
    value = fallback;
  };
  // The test is negated, !(x >= 0) rather than x < 0, so that NaN, which fails every comparison,
  // is replaced too.
  fix("ForceJumpMin", ForceJumpMin, defaults.ForceJumpMin, !(ForceJumpMin >= 0));
  // Comes after the minimum's repair because it is measured against it: min 600 with max 400 gives
  // max(600, 500) = 600, while min 300 with max 200 gives 500.
  fix("ForceJumpMax", ForceJumpMax, std::max(ForceJumpMin, defaults.ForceJumpMax), !(ForceJumpMax >= ForceJumpMin));
  fix("MaxHealth", MaxHealth, defaults.MaxHealth, MaxHealth < 1);
  fix("InvulnerabilityDuration", InvulnerabilityDuration, 0.0f, !(InvulnerabilityDuration >= 0));
  fix("TimeForSlow", TimeForSlow, 0.0f, !(TimeForSlow >= 0));
  fix("JumpInEnemyVelocityMultiplier", JumpInEnemyVelocityMultiplier, 1.0f, !(JumpInEnemyVelocityMultiplier > 0));
  fix("WallAimAssistSpeed", WallAimAssistSpeed, 0.0f, !(WallAimAssistSpeed >= 0));
}

}  // namespace kf
