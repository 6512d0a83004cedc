#pragma once
// Enemies as the hero and the level flow see them: each enemy through
// IHeroEnemy, and the live enemies of the game through IEnemies.
//
// What must stay true: the lists hold only live enemies (a destroyed or dead
// one is left out), so the hero's attack test never touches a gone object.
#include <vector>

#include <glm/glm.hpp>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class IHeroEnemy {
 public:
  virtual ~IHeroEnemy() = default;
  virtual Component& EnemyComponent() = 0;
  // The centre of the enemy's collider bounds (line of sight).
  virtual glm::vec3 ColliderCenter() const = 0;
  virtual void StartMove() = 0;
  virtual void StopMove() = 0;
  virtual void TakeDamage(int damage) = 0;
  // Applies an impulse to every ragdoll body.
  virtual void PushRagdoll(const glm::vec3& impulse) = 0;
  virtual Event<>& OnDie() = 0;
  glm::vec3 Position() { return EnemyComponent().transform().position(); }
};

class IEnemies {
 public:
  // The live enemies, in the order they joined.
  virtual std::vector<IHeroEnemy*> LiveEnemies() const = 0;
  virtual int AliveCount() const = 0;
  // True once the enemy on the object has died (an object with no enemy never does).
  virtual bool IsDead(const GameObject& enemy) const = 0;
  // Every live enemy under `root` begins its attack cycle.
  virtual void StartAttacks(GameObject& root) = 0;
  // The enemy on `boss` becomes the level's boss: it attacks at once, at
  // `attackSpeed` when that is above 0.
  virtual void MakeBoss(GameObject& boss, float attackSpeed) = 0;

 protected:
  ~IEnemies() = default;
};

// The enemy on an object a cast hit, or null.
inline IHeroEnemy* EnemyOn(GameObject* go) {
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (!c->IsDestroying())
      if (auto* e = dynamic_cast<IHeroEnemy*>(c.get())) return e;
  return nullptr;
}

}  // namespace kf
