/*
 * Runs one enemy from its set-up to its removal. Awake gathers the model's parts and initialises
 * the attack cycle; Start adds the charge icon and joins the controller's list. Each tick passes
 * the hero to the orientation and then to attackTarget, unless the enemy is lying down. TakeDamage
 * raises OnTakeDamage, whose own handler drops the body into its ragdoll and sets lay; GetUp and
 * then GotUp bring it back to its feet.
 */
#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/IAudioCues.h"
#include "core/DifficultyConfig.h"
#include "core/IDifficulty.h"
#include "enemies/AttackIcon.h"
#include "enemies/EnemyControll.h"
#include "enemies/IShooter.h"
#include "enemies/Orientation.h"
#include "enemies/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/anim/IKSolver.h"
#include "platform/anim/RagdollGetUp.h"
#include "platform/anim/RagdollRig.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "player/IHeroTarget.h"

namespace kf {

KF_REGISTER_COMPONENT(Enemy);

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

void Enemy::Describe(FieldVisitor& f) {
  f("Health", Health);
  f("weapon", weapon);
  f("weaponForRagdoll", weaponForRagdoll);
  f("attackTarget", attackTarget);
  f("attackIconPrefab", attackIconPrefab);
  f("posAttackIcon", posAttackIcon);
  f("baseRoot", baseRoot);
  f("blood", blood);
  f("deadMaterial", deadMaterial);
  f("renderer", renderer);
  f("deadRenderers", deadRenderers);
  f("RightFinger", RightFinger);
  f("EnemyIcon", EnemyIcon);
  f("SpineDirToEnemy", SpineDirToEnemy);
  f("spineAim", spineAim);
  f("layDuration", layDuration);
  f("Invincible", Invincible);
}

// ---- creation ----

void Enemy::Awake() {
  difficulty_ = Services().Ref<IDifficulty>();
  audio_ = Services().Ref<IAudioCues>();
  // 1.
  NeedUpdateTarget = true;
  // 2. The first collider among the children (this object's own first).
  collider_ = Ref<kf::Collider>(gameObject().GetComponentInChildren<kf::Collider>(true));
  // 3.
  OnTakeDamage.Remove(this, &Enemy::OnTakeDamageHandler);
  // The Remove just before keeps the handler subscribed once even if Awake runs again; a double
  // subscription would run the knockdown twice per hit.
  OnTakeDamage.Add(this, &Enemy::OnTakeDamageHandler);
  // 4. The model's animator, limb solvers, ragdoll and get-up.
  if (Transform* root = baseRoot.get()) {
    GameObject& model = root->gameObject();
    animator_ = Ref<Animator>(model.GetComponentInChildren<Animator>(true));
    solvers_.clear();
    for (IKSolver* s : model.GetComponentsInChildren<IKSolver>(true)) solvers_.emplace_back(s);
    ragdoll_ = Ref<RagdollRig>(model.GetComponentInChildren<RagdollRig>(true));
    getUp_ = Ref<RagdollGetUp>(model.GetComponentInChildren<RagdollGetUp>(true));
  }
  KeepRagdollOffTheBody();
  // 5.
  if (_needUpdateOrientation) orientation_ = std::make_unique<Orientation>(this);
  // 6.
  if (kf::Weapon* w = weapon.get()) attackTarget.Init(w, this, ShooterOn(w->gameObject()), Difficulty());
}

// Once hit, the body's capsule and the ragdoll share a layer; they must never push each other apart.
void Enemy::KeepRagdollOffTheBody() {
  kf::Collider* body = collider_.get();
  RagdollRig* rig = ragdoll_.get();
  if (!body || !rig) return;
  for (kf::Collider* c : rig->gameObject().GetComponentsInChildren<kf::Collider>(true))
    if (c != body) Physics::IgnoreCollision(*body, *c);
}

// Null when there is no difficulty service or it holds no configs. AttackTarget::Init then keeps
// the authored timings, and UpdateTarget takes the cancellation radius from a default config.
const DifficultyConfig* Enemy::Difficulty() const {
  const IDifficulty* d = difficulty_.get();
  return d && d->DifficultyCount() > 0 ? &d->CurrentConfig() : nullptr;
}

float Enemy::Random01() {
  if (auto* c = Services().FindService<EnemyControll>()) return c->Random01();
  // The distribution excludes its upper bound, so the bound is the next float above 1, which lets
  // 1.0 itself come up.
  return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(ownRandom_);
}

void Enemy::Start() {
  // 1-2. The charge icon, keeping its template's size whatever the enemy's scale.
  if (attackIconPrefab) {
    if (GameObject* go = Instantiate(*attackIconPrefab, &transform())) {
      // Dividing by the enemy's own scale cancels what the icon inherits from its parent: with an
      // enemy scaled 2 and a template scaled 1 the local scale is 0.5, and 2 x 0.5 gives 1 again.
      // An axis scaled 0 keeps the template's value, which avoids a division by zero.
      const Vec3 own = transform().localScale(), s = go->transform().localScale();
      go->transform().SetLocalScale(Vec3(own.x != 0 ? s.x / own.x : s.x, own.y != 0 ? s.y / own.y : s.y,
                                         own.z != 0 ? s.z / own.z : s.z));
      go->transform().SetLocalPosition(posAttackIcon);
      iconAttack_ = Ref<AttackIcon>(go->GetComponent<AttackIcon>());
      if (AttackIcon* icon = iconAttack_.get()) icon->SetAttackTarget(&attackTarget);
    }
  }
  // 3. Into the stage's list.
  if (auto* c = Services().FindService<EnemyControll>()) {
    controller_ = Ref<EnemyControll>(c);
    c->AddEnemy(*this);
  }
  // 4.
  if (weaponForRagdoll) weaponForRagdoll->SetActive(false);
}

void Enemy::OnDestroy() {
  // An enemy that died was already taken off the list in Die(), so RemoveEnemy has to accept one
  // that is no longer there.
  if (EnemyControll* c = controller_.get()) c->RemoveEnemy(*this);
  OnTakeDamage.Remove(this, &Enemy::OnTakeDamageHandler);
}

// ---- every frame ----

void Enemy::UpdateTick(IHeroTarget* target) {
  if (target) Tick(*target);
}

void Enemy::Tick(IHeroTarget& target) {
  // While the enemy lies down neither the turning nor the attack cycle advances; the cycle keeps
  // its values and goes on from them after GotUp().
  if (!NeedUpdateTarget || lay) return;
  if (orientation_) orientation_->UpdateTarget(target);
  attackTarget.UpdateTarget(&target, Time::deltaTime());
}

void Orientation::UpdateTarget(const IHeroTarget& target) {
  Enemy* e = enemy.get();
  if (!e) return;
  const float dx = target.Position().x - e->transform().position().x;
  // With the hero at x = 3 and the enemy at x = 5, dx is -2 and the yaw is -90; a dx of 0 counts
  // as the right side. The two facings are half a turn apart, so the dot product of their
  // quaternions is 0, far below the threshold. Its absolute value is tested because q and -q are
  // the same rotation.
  const Quat facing = QuatFromEuler(Vec3(0, dx >= 0 ? 90.0f : -90.0f, 0));
  // Turning re-poses the whole body: only when the hero has crossed over.
  if (std::abs(glm::dot(e->transform().rotation(), facing)) < 0.99999f) e->transform().SetRotation(facing);
}

// ---- hits and death ----

void Enemy::TakeDamage(int damage) {
  if (Invincible) return;
  Health -= damage;
  // Die() runs before the event, so listeners already see a dead enemy, and a lethal hit still
  // reaches the handler that starts the ragdoll. Health may go below zero: 1 health and 3 damage
  // leave -2. A hit on a dead body raises the event again, but Die() returns at once.
  if (Health <= 0) Die();
  OnTakeDamage(damage);
}

void Enemy::SetLayers(const char* body, const char* ragdollLayer) {
  const int b = Layers::NameToLayer(body), r = Layers::NameToLayer(ragdollLayer);
  // A negative index stands for a layer name that was not found; the objects then keep the layer
  // they have.
  if (b >= 0) gameObject().SetLayer(b);
  if (RagdollRig* rig = ragdoll_.get(); rig && r >= 0)
    for (auto& rb : rig->bodies)
      if (rb) rb->gameObject().SetLayer(r);
}

void Enemy::OnTakeDamageHandler(int) {
  // Every hit, lethal or not, knocks the enemy down into its ragdoll.
  if (weaponForRagdoll) weaponForRagdoll->SetActive(true);
  if (kf::Weapon* w = weapon.get()) w->gameObject().SetActive(false);
  if (blood) {
    blood->Clear();
    blood->Play();
  }
  // The limb solvers and the animator both pose the bones and would work against the ragdoll's
  // physics, so they stop before it takes over.
  SetActiveIKFabrics(false);
  if (Animator* a = animator_.get()) a->SetEnabled(false);
  SetLayers("EnemyDeadParts", "EnemyDeadParts");
  // The hero's blow has usually set the ragdoll going already; any other hit drops it where it stands.
  if (RagdollRig* rig = ragdoll_.get(); rig && !rig->active()) rig->TakeOver(Vec3(0.0f));
  // Stops Tick() until GotUp() clears it.
  lay = true;
}

void Enemy::Die() {
  // One death per enemy: a second hit on the body must not count a second kill.
  if (isDead_) return;
  // 1.
  isDead_ = true;
  // Clears the icon's own flag as well as hiding it, otherwise its LateUpdate could show the
  // circle again while the body waits to be destroyed.
  if (AttackIcon* icon = iconAttack_.get()) icon->SetActiveIcon(false);
  // 2. This can raise the controller's EnemiesOver.
  if (EnemyControll* c = controller_.get()) c->RemoveEnemy(*this);
  // 3.
  if (deadMaterial) {
    // A body drawn from one model has a material slot per part colour: every slot turns dead, not just the
    // first (the others would fall back to the model's own colours).
    auto paint = [this](Renderer& r) {
      // Four slots get four entries of the same shared material; a renderer with none still gets
      // one.
      r.SetSharedMaterials(std::vector<std::shared_ptr<Material>>(std::max<std::size_t>(1, r.materials.size()),
                                                                  deadMaterial.shared()));
    };
    if (Renderer* r = renderer.get()) paint(*r);
    for (auto& r : deadRenderers)
      if (r) paint(*r);
  }
  // 4.
  CallDie();
  // 5. The controller's subscription raises EnemyDead.
  OnDieEvent();
}

// The destruction is delayed, so the rest of Die() and the damage event after it still work on a
// live object.
void Enemy::CallDie() { Destroy(&gameObject(), DestroyDelay); }

void Enemy::PushRagdoll(const glm::vec3& impulse) {
  RagdollRig* rig = ragdoll_.get();
  if (!rig) return;
  // A ragdoll at rest is started with the impulse. One already running gets the full impulse on
  // each of its bodies, not a share of it.
  if (!rig->active()) {
    rig->TakeOverWithImpulse(impulse);
    return;
  }
  for (auto& b : rig->bodies)
    if (b) b->AddForce(impulse, ForceMode::Impulse);
}

bool Enemy::PutWeaponInHand(const glm::vec3& localPosition, const glm::quat& localRotation) {
  kf::Weapon* w = weapon.get();
  Transform* hand = RightFinger.get();
  if (!w || !hand) return false;
  // Parented first, because the position and rotation that follow are relative to the hand.
  w->transform().SetParent(hand, false);
  w->transform().SetLocalPosition(localPosition);
  w->transform().SetLocalRotation(localRotation);
  return true;
}

// Call it after Awake: Init() there can overwrite both timings from the difficulty. A start delay
// of 0 makes IsReadyToAttack() true at once, since 0 <= 0. An attackSpeed of 0 or less leaves the
// current charge time.
void Enemy::MakeBoss(float attackSpeed) {
  attackTarget.StartAttackDelay = 0;
  if (attackSpeed > 0) attackTarget.speedAttack = attackSpeed;
}

// ---- the rest of the base's operations ----

glm::vec3 Enemy::ColliderCenter() const {
  if (const kf::Collider* c = collider_.get()) return c->bounds().center;
  return transform().position();
}

void Enemy::RunAnim() {
  if (Animator* a = animator_.get()) a->SetTrigger("Run");
}

void Enemy::IdleAnim() {
  if (Animator* a = animator_.get()) a->SetTrigger("Idle");
}

// Inactive children count too, and a material shared by several renderers is listed once for each
// use.
std::vector<std::shared_ptr<Material>> Enemy::GetMaterials() {
  std::vector<std::shared_ptr<Material>> out;
  for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true))
    for (auto& m : r->GetMaterials())
      if (m) out.push_back(m);
  return out;
}

void Enemy::SetActiveIKFabrics(bool active) {
  if (solvers_.empty()) return;
  for (auto& s : solvers_)
    if (s) s->SetEnabled(active);
}

bool Enemy::BaseRootActive() const { return baseRoot && baseRoot->gameObject().activeSelf(); }

void Enemy::GetUp() {
  RagdollRig* rig = ragdoll_.get();
  Transform* hips = rig ? rig->hipsBone() : nullptr;
  // The ragdoll may have carried the hips away from the enemy's own transform. The enemy moves to
  // the hips' x, keeping its y and z, and the hips' local offset is then cleared so it isn't added
  // twice: with the enemy at x = 2 and the hips at 5, the enemy goes to 5. The hips' x must be
  // read before the enemy moves, as moving a parent moves its bones.
  if (hips) {
    Vec3 p = transform().position();
    p.x = hips->position().x;
    transform().SetPosition(p);
    hips->SetLocalPosition(Vec3(0.0f));
  }
  if (Animator* a = animator_.get()) a->SetEnabled(true);
  if (RagdollGetUp* g = getUp_.get()) g->StartGetUp();
}

// Undoes the knockdown: the hand weapon replaces the ragdoll's, the solvers run again and the
// living layers return. The animator is not touched here because GetUp() has already enabled it.
// Invincible ends up false whatever it was before.
void Enemy::GotUp() {
  Invincible = false;
  if (RagdollRig* rig = ragdoll_.get()) rig->ZeroVelocity();
  if (weaponForRagdoll) weaponForRagdoll->SetActive(false);
  if (kf::Weapon* w = weapon.get()) w->gameObject().SetActive(true);
  SetActiveIKFabrics(true);
  SetLayers("Enemy", "EnemyRagdoll");
  // Cleared last, so ticks resume with the weapon, solvers and layers already restored.
  lay = false;
}

}  // namespace kf
