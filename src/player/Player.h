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
#include "player/IAimHint.h"
#include "player/IBoosterTarget.h"
#include "player/IHero.h"
#include "player/IHeroTarget.h"
#include "player/ColorSchemeDustPoof.h"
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
class IBooster;
class IHealthBar;
class IInventory;
class IInventoryStore;
class ILevelRun;
class ITimeControl;
class IAudioCues;
class IVibration;
class ITutorial;
class ISkinService;
class CharacterSkin;
class WeaponSkin;
class WeaponVFX;
class EntityBlood;
class JumpExplosion;
class HealEffect;

class Player final : public Component, public IHero, public IHeroTarget, public IBoosterTarget {
 public:
  static constexpr const char* HealthKey = "CurrHP";
  static constexpr float BlinkHalfCycle = 0.3f;
  static constexpr float GroundRayLength = 1.0f;
  static constexpr float DustPoofScale = 0.75f;

  // Authored references.
  AssetRef<PlayerConfig> _config;
  Ref<Rigidbody> rigidbody;
  Ref<ContactPhysics> contactPhysics;
  Ref<GroundDetect> groundDetect;
  Ref<AnimationMaterial> animationMaterial;
  Ref<CapsuleCollider> EnemyAttackCollider;
  Ref<TakeDamag> takeDamag;
  // The body: a SkinnedMeshRenderer whose model a hero skin swaps. With none,
  // every renderer of the model but the weapon (and skins change nothing).
  Ref<Renderer> meshRenderer;
  Ref<Transform> SwordSlot;
  // The weapon placed in the slot at start when there is no weapon skin to wear.
  AssetRef<Template> _defaultWeapon;
  Ref<WeaponVFX> weaponVfx;
  Ref<EntityBlood> bloodEffect;
  Ref<JumpExplosion> jumpExplosion;
  // The dust a launch kicks up, one per colour scheme, placed under dustPoofParent.
  std::vector<ColorSchemeDustPoof> colorSchemesDustPoof;
  Ref<Transform> dustPoofParent;
  Ref<ParticleSystem> jumpInEnemyTrail;
  Ref<ParticleSystem> ProjectileReflectionFX;
  Ref<ParticleSystem> heartUpEffect;
  Ref<HealEffect> _healEffect;  // the hearts of a med kit's heal and the number on them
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

  void TakeDamage(int damage) override;
  void Invulnerability(float duration);
  void StopInvulnerability() override;
  void SetInvulnerable(bool invulnerable) override { IsInvulnerable = invulnerable || shielded_; }
  void ResetAnimator() override;
  void BlinkEffect(float time, float duration);
  void Respawn() override;
  void PlayerTeleport(const Vec3& pos);
  void LoadInventory() override;
  void SaveInventory() override;
  // Installs an inventory (a new empty one when none is given) and raises
  // OnInventoryInited; boosters still running in the one it replaces end first.
  void InitInventory(std::unique_ptr<IInventory> inventory);
  void UseBooster(IBooster& booster) override;
  void SetPauseBoosterUpdate(bool pause) override { PauseBoosterUpdate = pause; }
  bool BoosterUpdatePaused() const override { return PauseBoosterUpdate; }
  // Skins: the body takes the model of the skin template's first skinned
  // renderer, with that model's colours; a weapon skin's template goes into the
  // sword slot and its swing effect to the weapon effects (null removes both).
  // The weapon skin applied is the one the hero wears from then on.
  void ApplySkin(const CharacterSkin* characterSkin) override;
  void ApplyWeaponSkin(const WeaponSkin* weaponSkin) override;

  // The hero as the boosters act on it (IBoosterTarget).
  Component& BoosterTargetComponent() override { return *this; }
  glm::vec3 WeaponSlotPosition() const override;
  void PlayHealHeartEffect(int amount) override;
  void SetActiveShield(bool active) override;
  void SetShielded(bool shielded) override;
  void SetCanBreakWalls(bool canBreak) override { CanBreakWalls = canBreak; }
  // A weapon model in the hand without changing the worn skin (the hammer); it
  // has no swing effect.
  void ShowWeapon(std::shared_ptr<Template> weapon) override;
  // The worn weapon back in the hand, with its skin's swing effect.
  void ShowCurrentWeapon() override { ChangeWeapon(currentWeapon_, currentWeaponSkin_); }
  bool shielded() const { return shielded_; }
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
  Event<IInventory*>& InventoryInited() override { return OnInventoryInited; }
  int KilledEnemies() const override { return KilledEnemiesCount; }
  void SetKilledEnemies(int count) override { KilledEnemiesCount = count; }
  int LostHitCount() const override { return LoseCountHP; }
  void AddPickedHeart() override { ++PickHP; }
  void ResetStageCounters() override;
  void ContinueAtDeathPosition(int health) override;
  IHeroControl& Control() override;

  // The hero as enemies aim at it (IHeroTarget).
  glm::vec3 Velocity() const override;
  bool InPlay() const override;
  bool Invulnerable() const override { return IsInvulnerable; }
  bool BulletProof() const override { return InvulnerableToBullets; }
  void SwatShell() override;
  void ThrowBack(const glm::vec3& impulse) override;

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
  // The dust poof in use (the level's colour scheme's), or null.
  GameObject* currentDustPoof() const { return currentDustPoof_.get(); }
  // Puts the dust poof of `colorScheme` under dustPoofParent (the one in use goes first).
  void PlaceDustPoof(const std::string& colorScheme);
  float fade() const { return fade_; }

 private:
  Routine InvulnerabilityProcess();
  Routine Blink(float time, float duration);
  void ChangeWeapon(std::shared_ptr<Template> model, const WeaponSkin* skin);
  Routine WeaponChange(std::shared_ptr<Template> model, const WeaponSkin* skin);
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
  ServiceRef<IAimHint> aimHint_;
  ServiceRef<IVibration> vibration_;
  ServiceRef<IInventoryStore> inventoryStore_;
  ServiceRef<ITutorial> tutorial_;
  ServiceRef<IHealthBar> healthBar_;
  ServiceRef<ISkinService> skinService_;
  // Shield up: invulnerable and bullet-proof whatever else ends meanwhile.
  bool shielded_ = false;
  // The weapon the hero wears: its model (the skin's, else the default weapon)
  // and its skin (null for the default weapon).
  std::shared_ptr<Template> currentWeapon_;
  const WeaponSkin* currentWeaponSkin_ = nullptr;
  std::vector<Ref<Rigidbody>> ragdoll;
  std::vector<Ref<Renderer>> bodyRenderers_;
  Ref<Animator> animator;
  RoutineHandle invulnerabilityProcess;
  RoutineHandle blinkProcess;
  RoutineHandle _applyWeaponSkinCor;
  float fade_ = 1.0f;
  Ref<GameObject> currentDustPoof_;
  int snapshotToken_ = 0;
  EventToken dieToken_ = 0;
};

}  // namespace kf
