#pragma once
// Stand-ins until the enemy and rendering subsystems land: a minimal enemy
// (the boss templates use it: it has health, can be killed and starts its
// attack) and a stage block (a box of the stage's geometry with its surface
// kind and materials, as authored by tools/stagegen).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

class PlaceholderEnemy final : public Component {
 public:
  int Health = 1;
  float StartAttackDelay = 1.0f;
  float speedAttack = 1.0f;

  void Describe(FieldVisitor& f) override;
  bool IsDead() const { return Health <= 0; }
  void TakeDamage(int amount) { Health -= amount; }
  void StartAttack() { attacking_ = true; }
  bool attacking() const { return attacking_; }

 private:
  bool attacking_ = false;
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
