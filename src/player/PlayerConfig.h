#pragma once
// The hero's tuning values (assets/config/PlayerConfig.json).
#include "platform/assets/Asset.h"

namespace kf {

class PlayerConfig final : public ConfigAsset {
 public:
  float ForceJumpMax = 500;
  float ForceJumpMin = 300;
  int MaxHealth = 3;
  float InvulnerabilityDuration = 1.5f;
  float TimeForSlow = 0.6f;
  float JumpInEnemyVelocityMultiplier = 1.5f;
  float ProjectileReflectionRadius = 1.5f;
  float MinVelDotForReflection = -0.5f;
  float BreakableWallAttackImpulse = 12;
  float BreakableWallAttackRadius = 3;
  float WallAimAssistSpeed = 2000;

  void Describe(FieldVisitor& f) override;
  // Values that cannot work (a negative force, min above max, no health) are
  // logged and replaced, so a broken asset never leaves the hero unplayable.
  void Sanitize();
};

}  // namespace kf
