#include "enemies/AttackTarget.h"

#include <cmath>
#include <random>

#include "audio/IAudioCues.h"
#include "core/DifficultyConfig.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyMath.h"
#include "enemies/IShooter.h"
#include "enemies/Weapon.h"
#include "platform/assets/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "player/IHeroTarget.h"

namespace kf {

void AttackTarget::Describe(FieldVisitor& f) {
  f("BeforeAttackDelay", BeforeAttackDelay);
  f("AfterAttackDelay", AfterAttackDelay);
  f("AttackPlayerIfNear", AttackPlayerIfNear);
  f("needSetWeaponDir", needSetWeaponDir);
  f("speedAttack", speedAttack);
  f("StartAttackDelay", StartAttackDelay);
}

void AttackTarget::CopyAuthored(const AttackTarget& o) {
  BeforeAttackDelay = o.BeforeAttackDelay;
  AfterAttackDelay = o.AfterAttackDelay;
  AttackPlayerIfNear = o.AttackPlayerIfNear;
  needSetWeaponDir = o.needSetWeaponDir;
  speedAttack = o.speedAttack;
  StartAttackDelay = o.StartAttackDelay;
}

namespace {
// The test dummy keeps its authored timings whatever the difficulty.
bool IsDummy(const Enemy* e) { return e && e->gameObject().name == "Dummy"; }

float UniformIn(float lo, float hi, Enemy* enemy) {
  if (!(hi > lo)) return lo;
  const float u = enemy ? enemy->Random01() : 0.5f;
  return lo + (hi - lo) * u;
}
}  // namespace

void AttackTarget::Init(Weapon* weapon, Enemy* enemy, IShooter* shooter, const DifficultyConfig* difficulty) {
  // 1.
  weapon_ = Ref<Weapon>(weapon);
  lineOfFireMask_ = Layers::GetMask({"Player", "Map", "Border", "Breakable"});
  playerLayer_ = Layers::NameToLayer("Player");
  enemy_ = Ref<Enemy>(enemy);
  shooter_ = shooter ? TargetRef<IShooter>(shooter->ShooterComponent(), shooter) : TargetRef<IShooter>();
  // 2.
  if (difficulty && !IsDummy(enemy)) speedAttack = difficulty->AttackSpeed;
  // 3.
  CurrentBeforeAttackDelay = BeforeAttackDelay;
  CurrentAfterAttackDelay = AfterAttackDelay;
  _needSetWeaponDir = needSetWeaponDir;
  // 4. The shot itself: at once, through the shooter.
  OnAttack.Clear();
  OnAttack.Add([this](Enemy*, Transform* target) {
    if (IShooter* s = shooter_.get(); s && target) s->Fire(*target);
  });
  // 5. Staggers the enemies of a stage.
  if (difficulty && !IsDummy(enemy))
    StartAttackDelay = UniformIn(difficulty->StartAttackDelay.x, difficulty->StartAttackDelay.y, enemy);
}

void AttackTarget::ResetCycle() {
  CurrentStartAttackDelay = 0;
  halfAttack = false;
  CurrentBeforeAttackDelay = BeforeAttackDelay;
  CurrentAttackDelay = 0;
  CurrentAfterAttackDelay = AfterAttackDelay;
  _needSetWeaponDir = needSetWeaponDir;
  attacked = false;
}

float AttackTarget::ChargeFraction() const {
  if (!(speedAttack > 0)) return CurrentAttackDelay > 0 ? 1.0f : 0.0f;
  return CurrentAttackDelay / speedAttack;
}

void AttackTarget::UpdateTarget(IHeroTarget* target, float dt) {
  Weapon* w = weapon_.get();
  Enemy* e = enemy_.get();
  // 1.
  if (!w || !target || !e) return;
  // 2. Aim, in the play plane.
  Vec3 v = target->Position() - w->transform().position();
  v.z = 0;
  v = enemymath::SafeNormalize(v);
  if (e->SpineDirToEnemy) {
    if (e->spineAim && v != Vec3(0.0f)) e->spineAim->SetRotation(enemymath::LookRotation(v));
  } else if (_needSetWeaponDir && e->TurnsWeaponToHero()) {
    w->SetDirection(v);
  }
  // 3. A hero the player does not have yet (in the start elevator, in a dialogue,
  // riding out) is watched but not fought: the whole cycle, the start delay
  // first, waits for the hero to be let go.
  IShooter* shooter = shooter_.get();
  if (!isAttack_ || (shooter && shooter->IsFiring()) || !target->InPlay()) return;
  // 4. The start delay.
  if (CurrentStartAttackDelay < StartAttackDelay) {
    CurrentStartAttackDelay += dt;
    return;
  }
  // 5-6. The charge grows; without a clear line of fire nothing else happens.
  CurrentAttackDelay += dt;
  if (!CheckPlayerShot(target)) return;
  // 7. The warning at half charge.
  if (!halfAttack && CurrentAttackDelay >= speedAttack * 0.5f) {
    halfAttack = true;
    if (IAudioCues* a = e->Audio()) a->PlayEnemyPreAttackSound();
  }
  // 8.
  if (CurrentAttackDelay < speedAttack) return;
  // 9. A hero inside the cancellation radius makes the enemy skip this cycle's shot.
  const DifficultyConfig* d = e->Difficulty();
  const float radius = d ? d->AttackCancellationRadius : DifficultyConfig{}.AttackCancellationRadius;
  if (AttackPlayerIfNear || glm::length(target->Position() - e->transform().position()) > radius) {
    if (!attacked && CurrentBeforeAttackDelay <= 0) {
      OnAttack(e, &target->HeroObject().transform());
      attacked = true;
    }
    _needSetWeaponDir = false;
  }
  // 10. The wind-up after the charge: the shot comes on the first frame after it ends.
  if (CurrentBeforeAttackDelay > 0) {
    CurrentBeforeAttackDelay -= dt;
    return;
  }
  // 11. The rest, then a new cycle.
  if (CurrentAfterAttackDelay <= 0) ResetCycle();
  else CurrentAfterAttackDelay -= dt;
}

bool AttackTarget::CheckPlayerShot(IHeroTarget* target) const {
  Weapon* w = weapon_.get();
  if (!w || !target) return false;
  const Vec3 from = w->GetPosFire();
  const Vec3 to = target->Position() - from;
  const float distance = glm::length(to);
  if (distance < 1e-6f) return false;
  // Nothing past the hero can be the first thing hit: the ray ends just beyond it,
  // which spares a walk through every collider of the stage along an endless ray.
  RaycastHit hit;
  if (!Physics::Raycast(from, to / distance, hit, distance + RayBeyondHero, lineOfFireMask_)) return false;
  GameObject* go = hit.gameObject();
  return go && go->layer() == playerLayer_;
}

void AttackTarget::StartAttack() {
  isAttack_ = true;
  OnStartAttack();
}

void AttackTarget::StopAttack() {
  isAttack_ = false;
  CurrentAttackDelay = 0;
  StartAttackDelay = 0;  // no start delay after a restart
  OnStopAttack();
}

}  // namespace kf
