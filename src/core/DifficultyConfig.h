#pragma once
// One step of the adaptive difficulty: how hard the enemies of a stage attack.
// The repository keeps these easiest first; the stored index picks one.
#include <glm/glm.hpp>

#include "platform/assets/Fields.h"

namespace kf {

struct DifficultyConfig {
  // Enemies' attack speed: the seconds they charge a shot (their attack target's speedAttack).
  float AttackSpeed = 1.0f;
  // Authored for the designers' reference; no behaviour reads it.
  float ProjectileVelocity = 10.0f;
  // Range (minimum, maximum) of the random delay before an enemy's first attack, seconds.
  glm::vec2 StartAttackDelay{1.0f, 2.0f};
  // Authored for the designers' reference; no behaviour reads it.
  float SlowTimeScale = 0.1f;
  // An enemy closer to the hero than this does not launch an attack (unless it attacks when near).
  float AttackCancellationRadius = 2.0f;

  void Describe(FieldVisitor& f) {
    f("AttackSpeed", AttackSpeed);
    f("ProjectileVelocity", ProjectileVelocity);
    f("StartAttackDelay", StartAttackDelay);
    f("SlowTimeScale", SlowTimeScale);
    f("AttackCancellationRadius", AttackCancellationRadius);
  }
};

}  // namespace kf
