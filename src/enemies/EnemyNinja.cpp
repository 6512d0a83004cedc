#include "enemies/EnemyNinja.h"

#include "core/ILevelRun.h"
#include "enemies/IShooter.h"
#include "enemies/Orientation.h"
#include "enemies/ShurikenIK.h"
#include "enemies/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LookAtIK.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "player/IHeroTarget.h"

namespace kf {

KF_REGISTER_COMPONENT(EnemyNinja);

EnemyNinja::EnemyNinja() = default;
// The mapping unsubscribes from the body's events: it goes first.
EnemyNinja::~EnemyNinja() = default;

void EnemyNinja::Describe(FieldVisitor& f) {
  Enemy::Describe(f);
  f("movePoints", movePoints);
  f("delayBetweenJumps", delayBetweenJumps);
  f("groundCheckMask", groundCheckMask);
  f("headIK", headIK);
  f("ShurikenIk", ShurikenIk);
  f("jumpExplosion", jumpExplosion);
}

void EnemyNinja::Awake() {
  // 1.
  Enemy::Awake();
  hero_ = Services().Ref<IHeroTarget>();
  run_ = Services().Ref<ILevelRun>();
  groundMask_ = 0;
  for (const auto& n : groundCheckMask) {
    const int l = Layers::NameToLayer(n);
    if (l >= 0) groundMask_ |= 1 << l;
    else Log::Error("EnemyNinja on \"", gameObject().name, "\": unknown layer \"", n, "\" in groundCheckMask");
  }
  // 2. Its own body falls by the quarter gravity added each step, not by the world's.
  rigidbody_ = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
  if (Rigidbody* rb = rigidbody_.get()) rb->SetUseGravity(false);
  // 3.
  ninjaPhysics_.SetRigidbody(rigidbody_.get(), gameObject().GetComponent<CapsuleCollider>(), groundMask_);
  // 4.
  ninjaPhysics_.PlayerConnect.Add(this, &EnemyNinja::NinjaConnect);
  ninjaPhysics_.PlayerStartFly.Add(this, &EnemyNinja::OnNinjaStartFly);
  // 5.
  animationControll_.SetParams(&ninjaPhysics_, gameObject().GetComponentInChildren<Animator>(true), this);
  // The throw: the cycle's shot swings the arm, and the star leaves at the end of the swing.
  attackTarget.OnAttack.Clear();
  attackTarget.OnAttack.Add([this](Enemy*, Transform* target) {
    if (kf::ShurikenIK* ik = ShurikenIk.get()) ik->Attack(target);
  });
  if (kf::ShurikenIK* ik = ShurikenIk.get()) {
    ik->OnAttackAnimEnd.Add([this](Transform* target) {
      IShooter* shooter = attackTarget.Shooter();
      if (shooter && target && !IsDead()) shooter->Fire(*target);
    });
  }
}

void EnemyNinja::OnDestroy() {
  if (kf::ShurikenIK* ik = ShurikenIk.get()) ik->OnAttackAnimEnd.Clear();
  Enemy::OnDestroy();
}

void EnemyNinja::Start() {
  // 1.
  Enemy::Start();
  // The body starts where the stage put the ninja: a stage placed after the ninja's body was
  // made would otherwise leave the body behind, and the physics step would pull the ninja to it.
  if (Rigidbody* rb = rigidbody_.get()) {
    rb->SetPosition(transform().position());
    rb->SetVelocity(Vec3(0.0f));
  }
  // 2.
  process_ = StartRoutine(NinjaProcess());
  // 3.
  if (LookAtIK* head = headIK.get())
    if (IHeroTarget* hero = hero_.get()) head->SetTarget(&hero->HeroObject().transform());
  // 4.
  ninjaPhysics_.ResetParams();
  // 5.
  canMove = true;
}

void EnemyNinja::FixedUpdate() {
  Rigidbody* rb = rigidbody_.get();
  if (!rb || rb->isKinematic()) return;
  rb->SetVelocity(rb->velocity() + Physics::gravity() * GravityShare * Time::fixedDeltaTime());
}

void EnemyNinja::OnCollisionEnter(const Collision& c) { ninjaPhysics_.Connect(c); }
void EnemyNinja::OnCollisionExit(const Collision& c) { ninjaPhysics_.Disconnect(c); }

bool EnemyNinja::Paused() const {
  const ILevelRun* run = run_.get();
  return run && run->IsPaused();
}

void EnemyNinja::Tick(IHeroTarget& target) {
  // 1. Never a charge or a throw in mid-jump.
  if (!lay && !isFly) attackTarget.UpdateTarget(&target, Time::deltaTime());
  // 2.
  if (lay || !IsGrounded()) return;
  // 3.
  if (kf::Orientation* o = orientation()) o->UpdateTarget(target);
}

bool EnemyNinja::IsGrounded() const {
  return Physics::Raycast(transform().position(), Vec3(0, -1, 0), GroundRay, groundMask_);
}

void EnemyNinja::NinjaConnect(const Collision&) {
  // Floors and walls hold it; a ceiling does not stop the jump.
  if (ninjaPhysics_.connectNormal.y >= -0.1f) ninjaPhysics_.PlayerStopFly();
}

void EnemyNinja::OnNinjaStartFly() {
  if (ParticleSystem* ps = jumpExplosion.get()) ps->Play();
}

void EnemyNinja::JumpTo(const Transform& point) {
  Rigidbody* rb = rigidbody_.get();
  // 1. Half a unit above the point.
  const Vec3 d = point.position() - transform().position() + Vec3(0, AimAbovePoint, 0);
  if (rb) {
    // 2-4.
    rb->SetConstraints(NinjaPhysics::JumpConstraints);
    ninjaPhysics_.isStop = false;
    rb->SetVelocity(Vec3(0.0f));
    rb->SetAngularVelocity(Vec3(0.0f));
    rb->AddForce(d * JumpImpulsePerUnit, ForceMode::Impulse);
  }
  // 5. The jump animation and the dust.
  ninjaPhysics_.SetStartJump();
  // 6.
  isFly = true;
  // 7. The star goes back in the belt for the jump.
  if (kf::Weapon* w = weapon.get()) w->gameObject().SetActive(false);
  if (weaponForRagdoll) weaponForRagdoll->SetActive(true);
  // 8.
  const bool right = point.position().x - transform().position().x >= 0;
  transform().SetEulerAngles(Vec3(0, right ? 90.0f : -90.0f, 0));
  // 9.
  SetActiveIKFabrics(false);
}

Routine EnemyNinja::NinjaProcess() {
  // 1. (Plain loops: a capturing lambda inside a co_await expression is destroyed twice by GCC 12.)
  while (Paused()) co_await NextFrame{};
  const int n = static_cast<int>(movePoints.size());
  for (int i = 0; i < n; ++i) {
    // 2.
    co_await WaitSeconds{delayBetweenJumps};
    while (Paused()) co_await NextFrame{};
    while (!canMove || lay) co_await NextFrame{};
    // 3.
    const int p = i + 1 == n ? 0 : i + 1;
    Ref<Transform> point = movePoints[static_cast<std::size_t>(p)];
    if (!point) co_return;
    // 4.
    JumpTo(*point);
    jumps_.push_back(p);
    // 5. A jump that ends anywhere else holds the ninja here for good.
    for (;;) {
      if (!point) co_return;
      if (glm::length(transform().position() + Vec3(0, AimAbovePoint, 0) - point->position()) <= ArrivalDistance) break;
      co_await NextFrame{};
    }
    // 6.
    StopRoutine(pointReachedCoroutine_);
    pointReachedCoroutine_ = StartRoutine(WhenPointReached());
  }
}

Routine EnemyNinja::WhenPointReached() {
  co_await WaitSeconds{SettleTime};
  if (IsGrounded() && !IsDead()) {
    SetActiveIKFabrics(true);
    if (kf::Weapon* w = weapon.get()) w->gameObject().SetActive(true);
    if (weaponForRagdoll) weaponForRagdoll->SetActive(false);
  }
  isFly = false;
}

void EnemyNinja::OnTakeDamageHandler(int damage) {
  Enemy::OnTakeDamageHandler(damage);
  // The ragdoll takes the body; the capsule stays where it was hit.
  ninjaPhysics_.BlockPhysics();
}

void EnemyNinja::CallDie() {
  // 1.
  Enemy::CallDie();
  // 2.
  if (kf::Weapon* w = weapon.get()) w->gameObject().SetActive(false);
  if (weaponForRagdoll) weaponForRagdoll->SetActive(true);
  // 3.
  SetActiveIKFabrics(false);
  // 4. Death ends the route too: a body does not jump.
  StopRoutine(pointReachedCoroutine_);
  StopRoutine(process_);
}

}  // namespace kf
