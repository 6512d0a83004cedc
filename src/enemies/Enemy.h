#pragma once
// The base of every enemy: health, the attack cycle, the knock-down into a
// ragdoll on any hit, death (the dead material, out of the stage's list, the
// object gone 3 seconds later) and the get-up used by the kinds that stand up
// again. The stage's EnemyControll ticks it every frame.
//
// What must stay true: an enemy dies once (one OnDie, one EnemyDead, however
// often it is hit); a hit enemy leaves the layer "Enemy", so the hero's attack
// test cannot hit it again until it has got up; a dead enemy is out of its
// controller's list before OnDie is raised.
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/AttackTarget.h"
#include "enemies/IEnemies.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/events/Event.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Animator;
class AttackIcon;
class Collider;
class EnemyControll;
class IAudioCues;
class IDifficulty;
class IHeroTarget;
class IKSolver;
class Orientation;
class ParticleSystem;
class RagdollGetUp;
class RagdollRig;
class Renderer;
class Weapon;
struct DifficultyConfig;

class Enemy : public Component, public IHeroEnemy {
 public:
  static constexpr float DestroyDelay = 3.0f;

  // Authored.
  int Health = 1;
  Ref<kf::Weapon> weapon;
  Ref<GameObject> weaponForRagdoll;  // the loose copy shown while the enemy lies as a ragdoll
  AttackTarget attackTarget;
  AssetRef<Template> attackIconPrefab;
  glm::vec3 posAttackIcon{0.0f, 2.3f, 0.0f};
  Ref<Transform> baseRoot;           // the model root
  Ref<ParticleSystem> blood;
  AssetRef<Material> deadMaterial;
  Ref<Renderer> renderer;            // the body renderer that takes the dead material
  std::vector<Ref<Renderer>> deadRenderers;  // further body parts that take it (models of parts)
  Ref<Transform> RightFinger;
  std::string EnemyIcon;             // the heads-up display's picture of this kind
  bool SpineDirToEnemy = false;
  Ref<Transform> spineAim;           // the upper-spine bone turned when SpineDirToEnemy is set
  float layDuration = 2.0f;

  // State.
  bool Invincible = false;
  bool NeedUpdateTarget = true;
  bool lay = false;

  Event<> OnDieEvent;
  Event<int> OnTakeDamage;

  Enemy();
  ~Enemy() override;
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The controller's per-frame call: ticks only with a target.
  void UpdateTick(IHeroTarget* target);
  virtual void Tick(IHeroTarget& target);
  void StartMove() override {}
  void StopMove() override {}
  virtual void Die();
  // Destroys the enemy's object DestroyDelay seconds later.
  virtual void CallDie();
  virtual void OnTakeDamageHandler(int damage);

  void TakeDamage(int damage) override;
  void RunAnim() override;
  void IdleAnim() override;
  kf::Weapon* GetWeapon() const { return weapon.get(); }
  std::vector<std::shared_ptr<Material>> GetMaterials();
  void GetUp();
  void GotUp();
  void SetActiveIKFabrics(bool active) override;
  bool BaseRootActive() const;
  // Whether the attack cycle turns the weapon toward the hero while charging
  // (a thrower's arm aims itself).
  virtual bool TurnsWeaponToHero() const { return true; }

  // What the hero and the level flow reach (IHeroEnemy).
  Component& EnemyComponent() override { return *this; }
  glm::vec3 ColliderCenter() const override;
  void PushRagdoll(const glm::vec3& impulse) override;
  Event<>& OnDie() override { return OnDieEvent; }
  bool IsDead() const override { return isDead_; }
  int CurrentHealth() const override { return Health; }
  Event<int>* TakeDamageEvent() override { return &OnTakeDamage; }
  void StartAttack() override { attackTarget.StartAttack(); }
  void StopAttack() override { attackTarget.StopAttack(); }
  void MakeBoss(float attackSpeed) override;
  void SetNeedUpdateTarget(bool need) override { NeedUpdateTarget = need; }
  bool PutWeaponInHand(const glm::vec3& localPosition, const glm::quat& localRotation) override;

  kf::Collider* Collider() const { return collider_.get(); }
  AttackIcon* IconAttack() const { return iconAttack_.get(); }
  RagdollRig* Ragdoll() const { return ragdoll_.get(); }
  Animator* animator() const { return animator_.get(); }
  // The current difficulty step, or null without one (the authored timings hold).
  const DifficultyConfig* Difficulty() const;
  IAudioCues* Audio() const { return audio_.get(); }
  // Uniform in [0, 1] from the stage's generator (deterministic in a replayed session).
  float Random01();

 protected:
  // Faces the hero; null for a kind that never turns.
  kf::Orientation* orientation() const { return orientation_.get(); }
  // The model's limb solvers (empty without a model root).
  const std::vector<Ref<IKSolver>>& solvers() const { return solvers_; }

 private:
  void SetLayers(const char* body, const char* ragdoll);
  void KeepRagdollOffTheBody();

  bool isDead_ = false;
  Ref<kf::Collider> collider_;
  Ref<AttackIcon> iconAttack_;
  Ref<RagdollRig> ragdoll_;
  Ref<RagdollGetUp> getUp_;
  Ref<Animator> animator_;
  std::vector<Ref<IKSolver>> solvers_;
  std::unique_ptr<Orientation> orientation_;
  bool _needUpdateOrientation = true;
  Ref<EnemyControll> controller_;
  ServiceRef<IDifficulty> difficulty_;
  ServiceRef<IAudioCues> audio_;
  std::mt19937 ownRandom_{0xe4e3u};
};

}  // namespace kf
