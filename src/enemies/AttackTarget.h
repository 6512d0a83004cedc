#pragma once
// One enemy's attack cycle: wait out the start delay, charge while the hero is
// in the line of fire (a warning sound at half charge), wind up, fire once
// through the weapon's shooter, rest, and start over. A hero inside the
// difficulty's cancellation radius makes the enemy skip the shot of that cycle
// (unless it attacks when near).
//
// What must stay true: the charge only grows while the cycle runs and the
// shooter is idle; a blocked line of fire holds the cycle where it is; every
// cycle fires at most once. Copies (template instancing) carry the authored
// values only, never the running state or the subscribers.
#include "platform/events/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TargetRef.h"
#include "platform/scene/Transform.h"

namespace kf {

class Enemy;
class FieldVisitor;
class IHeroTarget;
class IShooter;
class Weapon;
struct DifficultyConfig;

class AttackTarget {
 public:
  // The line-of-fire ray reaches this far past the hero's centre.
  static constexpr float RayBeyondHero = 2.0f;

  // Authored.
  float BeforeAttackDelay = 0.2f;  // wind-up after the charge is full, seconds
  float AfterAttackDelay = 0.6f;   // rest after the shot, seconds
  bool AttackPlayerIfNear = false;
  bool needSetWeaponDir = true;    // the weapon follows the hero while charging
  // Seconds of charge and of the delay before the first charge; both come from
  // the difficulty unless the enemy is named "Dummy".
  float speedAttack = 1.0f;
  float StartAttackDelay = 1.5f;

  // Running state.
  float CurrentStartAttackDelay = 0;
  float CurrentAttackDelay = 0;
  float CurrentBeforeAttackDelay = 0;
  float CurrentAfterAttackDelay = 0;
  bool halfAttack = false;
  bool attacked = false;
  bool _needSetWeaponDir = false;

  Event<> OnStartAttack;
  Event<> OnStopAttack;
  Event<Enemy*, Transform*> OnAttack;

  AttackTarget() = default;
  AttackTarget(const AttackTarget& other) { CopyAuthored(other); }
  AttackTarget& operator=(const AttackTarget& other) {
    CopyAuthored(other);
    return *this;
  }
  void Describe(FieldVisitor& f);

  // `difficulty` null: the authored timings stay.
  void Init(Weapon* weapon, Enemy* enemy, IShooter* shooter, const DifficultyConfig* difficulty);
  void UpdateTarget(IHeroTarget* target, float dt);
  void StartAttack();
  void StopAttack();
  bool CheckPlayerShot(IHeroTarget* target) const;

  bool IsAttack() const { return isAttack_; }
  bool IsReadyToAttack() const { return StartAttackDelay <= CurrentStartAttackDelay; }
  Weapon* weapon() const { return weapon_.get(); }
  IShooter* Shooter() const { return shooter_.get(); }
  Enemy* enemy() const { return enemy_.get(); }
  // The share of the charge done, 0 at the start of a cycle and 1 when the shot is due.
  float ChargeFraction() const;

 private:
  void CopyAuthored(const AttackTarget& o);
  void ResetCycle();
  Ref<Weapon> weapon_;
  Ref<Enemy> enemy_;
  TargetRef<IShooter> shooter_;
  bool isAttack_ = false;
  int lineOfFireMask_ = 0;  // "Player", "Map", "Border", "Breakable"
  int playerLayer_ = -1;
};

}  // namespace kf
