#pragma once
// Enemies as the hero and the level flow see them: each enemy through
// IHeroEnemy, and the stage's enemy list through IEnemies (the stage's
// EnemyControll provides it while the stage lives).
//
// What must stay true: LiveEnemies holds only enemies that still count (a
// destroyed or dead one is left out), so the hero's attack test never touches a
// gone object; EnemiesOver is raised once the list runs empty, before the last
// enemy's EnemyDead.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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
  // Applies an impulse to every ragdoll body (the ragdoll takes the body over).
  virtual void PushRagdoll(const glm::vec3& impulse) = 0;
  virtual Event<>& OnDie() = 0;
  virtual bool IsDead() const { return false; }
  // Health left, and the hits taken (with their damage) as the boss bar follows them;
  // an enemy without health to show gives 0 and no event.
  virtual int CurrentHealth() const { return 0; }
  virtual Event<int>* TakeDamageEvent() { return nullptr; }
  // The attack cycle runs from StartAttack to StopAttack.
  virtual void StartAttack() {}
  virtual void StopAttack() {}
  // The level's fighting boss: no start delay, and `attackSpeed` seconds of
  // charge when that is above 0.
  virtual void MakeBoss(float attackSpeed) {}
  // The narrative boss of a dialogue: it neither aims nor attacks while this is off.
  virtual void SetNeedUpdateTarget(bool need) {}
  // The limb solvers of its model (the hands on the gun, the head on the hero).
  virtual void SetActiveIKFabrics(bool active) {}
  // Holds its weapon in the right hand at the given local pose, as a talking
  // boss carries it; false without a hand or a weapon.
  virtual bool PutWeaponInHand(const glm::vec3& localPosition, const glm::quat& localRotation) { return false; }
  // A loose part that would fall off (a tank's hat) stays on instead.
  virtual void KeepLoosePartsOn() {}
  // The animator's "Run" and "Idle" (the dialogue scene walks the boss).
  virtual void RunAnim() {}
  virtual void IdleAnim() {}
  glm::vec3 Position() { return EnemyComponent().transform().position(); }
};

class IEnemies {
 public:
  // The live enemies of the stage, in the order they joined.
  virtual std::vector<IHeroEnemy*> LiveEnemies() const = 0;
  // How many enemies of the list are not dead.
  virtual int AliveCount() const = 0;
  // The fight begins: every enemy of the list starts its attack cycle and aims.
  virtual void StartAttacks() = 0;
  // Raised for every enemy that dies.
  virtual Event<>& EnemyDead() = 0;
  // Raised when the list becomes empty.
  virtual Event<>& EnemiesOver() = 0;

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
