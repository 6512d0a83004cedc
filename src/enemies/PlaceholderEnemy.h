#pragma once
// A stand-in enemy until the enemy kinds exist: the boss templates use it. It
// has health, can be killed by the hero and starts its attack when told.
#include <glm/glm.hpp>

#include "enemies/IEnemies.h"
#include "platform/scene/Component.h"

namespace kf {

class PlaceholderEnemy final : public Component, public IHeroEnemy {
 public:
  int Health = 1;
  float StartAttackDelay = 1.0f;
  float speedAttack = 1.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
  bool IsDead() const { return Health <= 0; }
  void StartAttack() { attacking_ = true; }
  bool attacking() const { return attacking_; }

  // What the hero's attack test needs: a hit takes health; at 0 the enemy dies
  // (OnDie, then its object is hidden).
  Component& EnemyComponent() override { return *this; }
  glm::vec3 ColliderCenter() const override { return transform().position() + glm::vec3(0, 1.1f, 0); }
  void StartMove() override {}
  void StopMove() override {}
  void TakeDamage(int damage) override;
  void PushRagdoll(const glm::vec3&) override {}
  Event<>& OnDie() override { return onDie_; }

 private:
  bool attacking_ = false;
  Event<> onDie_;
};

}  // namespace kf
