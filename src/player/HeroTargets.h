#pragma once
// What the hero needs of the things it flies into: enemies, chests and
// breakable objects. The enemy base, the chests and the breakables implement
// these interfaces on their components; the stage's lists reach the hero's
// attack test through HeroTargets, which their owners fill.
//
// What must stay true: the attack test and the aim only ever see live objects
// (a destroyed one is skipped), and every call goes through these interfaces,
// so stand-ins can drive the hero in tests.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Ref.h"

namespace kf {

// The point a clear line of sight is needed to (chests, breakables).
class IHaveCenter {
 public:
  virtual ~IHaveCenter() = default;
  virtual glm::vec3 GetCenter() const = 0;
};

// An enemy as the hero sees it.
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

// Something the hero breaks by touching it (glass, doors, walls under the hammer).
class IBreakable {
 public:
  virtual ~IBreakable() = default;
  virtual Component& BreakableComponent() = 0;
  virtual bool IsBroken() const = 0;
  // Walls break only while the hammer booster is active.
  virtual bool IsBreakableWall() const { return false; }
  virtual void Break() = 0;
  // A wall's break with the hero's impulse and explosion radius.
  virtual void Break(const glm::vec3& from, float impulse, float radius) { Break(); }
};

// A chest of the stage.
class IHeroChest {
 public:
  virtual ~IHeroChest() = default;
  virtual Component& ChestComponent() = 0;
  virtual bool IsOpened() const = 0;
  virtual bool IsBreakable() const = 0;
  virtual bool IsBroken() const = 0;
  virtual void Break() = 0;
};

// Live handles to targets, so a destroyed one reads as gone.
template <class I>
struct TargetRef {
  Ref<Object> object;
  I* target = nullptr;
  TargetRef() = default;
  TargetRef(Component& c, I* t) : object(Ref<Object>::From(c.handle(), &c)), target(t) {}
  I* get() const { return object.alive() ? target : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
};

struct HeroTargets {
  // The stage's enemy list (EnemyControll.Singleton.GetArray()).
  static std::function<std::vector<IHeroEnemy*>()> enemies;
  // The current stage's chests that are not opened.
  static std::function<std::vector<IHeroChest*>()> chests;
  // The current stage's breakables that are not broken (Stage.Breakables).
  static std::function<std::vector<IBreakable*>()> breakables;

  static std::vector<IHeroEnemy*> Enemies() { return enemies ? enemies() : std::vector<IHeroEnemy*>{}; }
  static std::vector<IHeroChest*> Chests() { return chests ? chests() : std::vector<IHeroChest*>{}; }
  static std::vector<IBreakable*> Breakables() { return breakables ? breakables() : std::vector<IBreakable*>{}; }
  // The hero-facing interface of an object hit by a cast, or null.
  static IHeroEnemy* EnemyOn(GameObject* go);
  static void ResetAll() {
    enemies = nullptr;
    chests = nullptr;
    breakables = nullptr;
  }
};

}  // namespace kf
