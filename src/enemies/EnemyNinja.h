#pragma once
// The ninja: the one enemy that moves around the stage by itself. It jumps
// from perch to perch (movePoints 1, 2, …, the last, then 0, once), sticks to
// whatever floor or wall it lands on, falls at a quarter of gravity (long,
// floaty jumps), faces the hero while perched and throws stars: the right
// hand swings toward the hero (ShurikenIK) and the star leaves at the end of
// the swing.
//
// What must stay true: it never charges or throws in mid-jump; the hero's
// flight at it holds the next jump (StopMove) but not one already in the air;
// a jump that ends away from its point ends the route for good; death ends
// every routine.
#include <memory>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/NinjaAnimationControll.h"
#include "enemies/NinjaPhysics.h"

namespace kf {

class LookAtIK;
class ParticleSystem;
class Rigidbody;
class ShurikenIK;
class ILevelRun;

class EnemyNinja final : public Enemy {
 public:
  static constexpr float GravityShare = 0.25f;
  // The jump's impulse per unit of distance: normalise(d) × |d| × 1200 / 9.
  static constexpr float JumpImpulsePerUnit = 1200.0f / 9.0f;
  static constexpr float AimAbovePoint = 0.5f;
  static constexpr float ArrivalDistance = 0.5f;
  static constexpr float SettleTime = 0.5f;
  static constexpr float GroundRay = 0.5f;

  std::vector<Ref<Transform>> movePoints;
  float delayBetweenJumps = 1.5f;
  std::vector<std::string> groundCheckMask{"Map", "Breakable"};
  Ref<LookAtIK> headIK;
  Ref<kf::ShurikenIK> ShurikenIk;
  Ref<ParticleSystem> jumpExplosion;

  EnemyNinja();
  ~EnemyNinja() override;
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
  void OnDestroy() override;

  void Tick(IHeroTarget& target) override;
  void StopMove() override { canMove = false; }
  void StartMove() override { canMove = true; }
  void CallDie() override;
  void OnTakeDamageHandler(int damage) override;
  bool TurnsWeaponToHero() const override { return false; }

  bool IsGrounded() const;
  void NinjaConnect(const Collision& collision);
  void OnNinjaStartFly();
  Routine NinjaProcess();
  Routine WhenPointReached();

  bool isFly = false;
  bool canMove = false;
  NinjaPhysics& ninjaPhysics() { return ninjaPhysics_; }
  NinjaAnimationControll& animationControll() { return animationControll_; }
  // The jumps made so far, in order (the index of each point jumped to).
  const std::vector<int>& jumps() const { return jumps_; }

 private:
  void JumpTo(const Transform& point);
  bool Paused() const;
  NinjaPhysics ninjaPhysics_;
  NinjaAnimationControll animationControll_;
  Ref<Rigidbody> rigidbody_;
  int groundMask_ = 0;
  RoutineHandle process_;
  RoutineHandle pointReachedCoroutine_;
  ServiceRef<IHeroTarget> hero_;
  ServiceRef<ILevelRun> run_;
  std::vector<int> jumps_;
};

}  // namespace kf
