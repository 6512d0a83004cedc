#pragma once
// Turns an enemy to face the hero along the play plane: a quarter turn one way
// or the other, never in between.
#include "platform/scene/Ref.h"

namespace kf {

class Enemy;
class IHeroTarget;

class Orientation {
 public:
  explicit Orientation(Enemy* enemy) : enemy(enemy) {}
  // (0, +90, 0) when the hero is to the right (or level with it), else (0, -90, 0).
  void UpdateTarget(const IHeroTarget& target);

  Ref<Enemy> enemy;
};

}  // namespace kf
