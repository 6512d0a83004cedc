#pragma once
// The hero: wires its parts together, runs the per-frame loop (boosters, aim,
// attack test, grounded flag), keeps the stored health with damage,
// invulnerability, the blink, death and respawn, and the jump-in-enemy mode.
//
// What must stay true: health lives in Prefs "CurrHP", is clamped to
// 0..MaxHealth on every write, flushed at once, and every write raises
// OnHealthChanged; invulnerability counts down in scaled time; a hit during it
// changes nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/TargetRef.h"
#include "platform/scene/Transform.h"
#include "enemies/IEnemies.h"
#include "player/IHero.h"
#include "player/IHeroTarget.h"
#include "player/PlayerConfig.h"

namespace kf {

class Rigidbody;
class CapsuleCollider;
class ContactPhysics;
class GroundDetect;
class AnimationMaterial;
class TakeDamag;
class Renderer;
class ParticleSystem;
class Animator;
class Template;
class HoverJump;
class PlayerPhysics;
class PlayerStateController;
class AnimationControll;
class AttackEnemy;
class IInventory;
class IInventoryStore;
class ILevelRun;
class ITimeControl;
class IAudioCues;
class IVibration;
class ITutorial;

class Player final : public Component, public IHero, public IHeroTarget {
 public:
  static constexpr const char* HealthKey = "CurrHP";
  static constexpr float BlinkHalfCycle = 0.3f;
  static constexpr float GroundRayLength = 1.0f;

  // Authored references.
  AssetRef<PlayerConfig> _config;
  Ref<Rigidbody> rigidbody;
  Ref<ContactPhysics> contactPhysics;
  Ref<GroundDetect> groundDetect;
  Ref<AnimationMaterial> animationMaterial;
  Ref<CapsuleCollider> EnemyAttackCollider;
  Ref<TakeDamag> takeDamag;
  Ref<Renderer> meshRenderer;  // the body; with none, every renderer of the model but the weapon
  Ref<Transform> SwordSlot;
  // The weapon placed in the slot at start until the skin service chooses one.
  AssetRef<Template> _defaultWeapon;
  Ref<ParticleSystem> bloodEffect;
  Ref<ParticleSystem> jumpExplosion;
  Ref<ParticleSystem> jumpInEnemyTrail;
  Ref<ParticleSystem> ProjectileReflectionFX;
  Ref<ParticleSystem> heartUpEffect;
  Ref<GameObject> _shield;

  Event<IInventory*> OnInventoryInited;
  Event<IHeroEnemy*, bool> OnJumpInEnemy;
  Event<int> OnHealthChanged;

  Player();
  ~Player() override;
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Configuration.
  const PlayerConfig& config() const;
  float forceJumpMax() const { return config().ForceJumpMax; }
  float forceJumpMin() const { return config().ForceJumpMin; }
  int MaxHealth() const override { return config().MaxHealth; }
  float InvulnerabilityDuration() const { return config().InvulnerabilityDuration; }
  float timeForSlow() const { return config().TimeForSlow; }
  float jumpInEnemyVelocityMultiplier() const { return config().JumpInEnemyVelocityMultiplier; }
  float ProjectileReflectionRadius() const override { return config().ProjectileReflectionRadius; }
  float MinVelDotForReflection() const override { return config().MinVelDotForReflection; }
  float BreakableWallAttackImpulse() const { return config().BreakableWallAttackImpulse; }
  float BreakableWallAttackRadius() const { return config().BreakableWallAttackRadius; }

  // Health, stored under "CurrHP".
  int Health() const override;
  void SetHealth(int value) override;

  void TakeDamage(int damage);
  void Invulnerability(float duration);
  void StopInvulnerability() override;
  void SetInvulnerable(bool invulnerable) override { IsInvulnerable = invulnerable; }
  void ResetAnimator() override;
  void BlinkEffect(float time, float duration);
  void Respawn() override;
  void PlayerTeleport(const Vec3& pos);
  void SetActiveShield(bool active);
  void LoadInventory() override;
  void SaveInventory() override;
  void InitInventory(std::unique_ptr<IInventory> inventory);
  // Skin hooks: the body model of a skin template's first skinned renderer, and
  // a weapon template placed in the sword slot (null removes the weapon).
  void ApplySkin(const Template* characterSkin);
  void ApplyWeaponSkin(std::shared_ptr<Template> weaponSkin);
  void UpdateHoverJump();
  void OnJumpInEnemyHandler(IHeroEnemy* enemy, bool jump);
  void OnJumpEnemyDie();

  // The objects the hero builds for itself.
  kf::HoverJump& hoverJump() { return *hoverJump_; }
  kf::PlayerPhysics& PlayerPhysics() { return *playerPhysics_; }
  PlayerStateController& StateController() { return *stateController_; }
  AttackEnemy& AttackEnemys() { return *attackEnemys_; }
  AnimationControll& animationControll() { return *animationControll_; }
  IInventory* Inventory() override { return inventory_.get(); }

  // The hero as the flow and the screens see it (IHero).
  GameObject& HeroObject() override { return gameObject(); }
  glm::vec3 Position() const override { return transform().position(); }
  void Teleport(const glm::vec3& position) override { PlayerTeleport(position); }
  bool Dead() const override { return IsDead; }
  Event<int>& HealthChanged() override { return OnHealthChanged; }
  int KilledEnemies() const override { return KilledEnemiesCount; }
  void SetKilledEnemies(int count) override { KilledEnemiesCount = count; }
  int LostHitCount() const override { return LoseCountHP; }
  void ResetStageCounters() override;
  void ContinueAtDeathPosition(int health) override;
  IHeroControl& Control() override;

  // The hero as enemies aim at it (IHeroTarget).
  glm::vec3 Velocity() const override;
  bool Invulnerable() const override { return IsInvulnerable; }
  bool BulletProof() const override { return InvulnerableToBullets; }
  void SwatShell() override;

  // State.
  bool IsInvulnerable = false;
  float CurrentInvulnerabilityTime = 0;
  bool InvulnerableToBullets = false;
  bool IsDead = false;
  Vec3 PlayerDeathPosition{0.0f};
  int LoseCountHP = 0;
  int PickHP = 0;
  int KilledEnemiesCount = 0;
  bool CanBreakWalls = false;
  bool JumpingInEnemy = false;
  TargetRef<IHeroEnemy> jumpEnemyTarget;
  bool PauseBoosterUpdate = false;
  std::string invJs;

  bool blinking() const { return blinkProcess.running(); }
  float fade() const { return fade_; }

 private:
  Routine InvulnerabilityProcess();
  Routine Blink(float time, float duration);
  Routine WeaponChange(std::shared_ptr<Template> weaponSkin);
  void SetFade(float f);
  void Die();
  void CheckDebugKeys();
  void SetGrounded();
  void SetLayers(const char* body, const char* ragdollLayer);

  std::unique_ptr<kf::HoverJump> hoverJump_;
  std::unique_ptr<kf::PlayerPhysics> playerPhysics_;
  std::unique_ptr<PlayerStateController> stateController_;
  std::unique_ptr<AnimationControll> animationControll_;
  std::unique_ptr<AttackEnemy> attackEnemys_;
  std::unique_ptr<IInventory> inventory_;
  // What the hero reaches in other subsystems (taken in Awake, or earlier when
  // the game handler loads the inventory first).
  void ConnectServices();
  bool servicesConnected_ = false;
  ServiceRef<ILevelRun> run_;
  ServiceRef<ITimeControl> timeControl_;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<IVibration> vibration_;
  ServiceRef<IInventoryStore> inventoryStore_;
  ServiceRef<ITutorial> tutorial_;
  std::vector<Ref<Rigidbody>> ragdoll;
  std::vector<Ref<Renderer>> bodyRenderers_;
  Ref<Animator> animator;
  RoutineHandle invulnerabilityProcess;
  RoutineHandle blinkProcess;
  RoutineHandle _applyWeaponSkinCor;
  float fade_ = 1.0f;
  int snapshotToken_ = 0;
  EventToken dieToken_ = 0;
};

}  // namespace kf
