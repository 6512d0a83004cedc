#pragma once
// Stand-ins until the enemy and rendering subsystems land: a minimal enemy
// (the boss templates use it: it has health, can be killed and starts its
// attack) and a stage block (a box of the stage's geometry with its surface
// kind and materials, as authored by tools/stagegen).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "player/HeroTargets.h"

namespace kf {

class PlaceholderEnemy final : public Component, public IHeroEnemy {
 public:
  int Health = 1;
  float StartAttackDelay = 1.0f;
  float speedAttack = 1.0f;

  void Describe(FieldVisitor& f) override;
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

  // The live placeholder enemies of the loaded scenes (the hero's targets until the enemy list exists).
  static std::vector<IHeroEnemy*> Live();

 private:
  bool attacking_ = false;
  Event<> onDie_;
};

class StageBlock final : public Component {
 public:
  std::string kind;  // "Floor", "Wall", "Ceiling", "Balk", "Window", "Border", "Background"...
  glm::vec3 size{1.0f};
  std::vector<std::string> materials;

  void Describe(FieldVisitor& f) override;
  // Slot -1: the single material. A slot the block does not have is logged and left alone.
  void SetMaterial(const std::string& material, int slot);
};

}  // namespace kf
