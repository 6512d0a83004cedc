#pragma once
// The tank: a heavy enemy that a hit knocks down instead of killing at once.
// The first hit sends its hat flying on a body of its own; every hit stops
// its attack cycle and lays it down, invincible, for layDuration seconds;
// then, still alive, it gets up (GetUpBehaviour reports the end of the get-up)
// and stands facing the hero, but it never shoots again.
//
// What must stay true: while it lies it cannot be hurt (Invincible) and it is
// off the layer "Enemy", so the hero's attack test passes it by; the hat
// leaves once, on the first hit.
#include "enemies/Enemy.h"

namespace kf {

class EnemyTank : public Enemy {
 public:
  static constexpr float HatImpulse = 40.0f;

  Ref<Transform> hat;

  void Describe(FieldVisitor& f) override;
  void OnTakeDamageHandler(int damage) override;
  void Die() override;
  // The talking boss keeps its hat on: the hat's body goes.
  void KeepLoosePartsOn() override;
  bool lying() const { return lie_.running(); }

 protected:
  Routine Lie(float duration);
  // The hat comes off with a body of its own, and goes 3 seconds later.
  void ThrowHat();

 private:
  RoutineHandle lie_;
};

// The robot: an enemy whose hat (its head plate) turns dead with the body.
class EnemyRobot final : public Enemy {
 public:
  Ref<Transform> hat;

  void Describe(FieldVisitor& f) override;
  void Die() override;
};

// The hat's renderers (the hat's own and its children's) take the dead material.
void GiveDeadMaterial(Transform* hat, const AssetRef<Material>& deadMaterial);

}  // namespace kf
