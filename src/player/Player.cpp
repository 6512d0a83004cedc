#include "player/Player.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/assets/Instantiate.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RagdollRig.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/assets/Template.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "player/AnimationControll.h"
#include "player/AnimationMaterial.h"
#include "player/AttackEnemy.h"
#include "player/CameraControll.h"
#include "player/ContactPhysics.h"
#include "player/GroundDetect.h"
#include "audio/IAudioCues.h"
#include "audio/IVibration.h"
#include "core/ILevelRun.h"
#include "core/ITimeControl.h"
#include "economy/BoosterData.h"
#include "economy/IBooster.h"
#include "economy/IInventory.h"
#include "narrative/ITutorial.h"
#include "ui/IHealthBar.h"
#include "player/HoverJump.h"
#include "player/PhysicsBridge.h"
#include "player/PlayerPhysics.h"
#include "player/PlayerStateController.h"
#include "player/TakeDamag.h"
#include "player/WeaponVFX.h"
#include "player/EntityBlood.h"
#include "player/HealEffect.h"
#include "player/Ragdoll.h"
#include "platform/render/Model.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(Player);

namespace {
void Play(const Ref<ParticleSystem>& ps) {
  if (ps) ps->Play();
}
void Stop(const Ref<ParticleSystem>& ps) {
  if (ps) ps->Stop();
}
}  // namespace

Player::Player() = default;
Player::~Player() {
  // The animation mapping unsubscribes from the attack test and the body: it goes first.
  animationControll_.reset();
}

void Player::Describe(FieldVisitor& f) {
  f("_config", _config);
  f("rigidbody", rigidbody);
  f("contactPhysics", contactPhysics);
  f("groundDetect", groundDetect);
  f("animationMaterial", animationMaterial);
  f("EnemyAttackCollider", EnemyAttackCollider);
  f("takeDamag", takeDamag);
  f("meshRenderer", meshRenderer);
  f("SwordSlot", SwordSlot);
  f("_defaultWeapon", _defaultWeapon);
  f("weaponVfx", weaponVfx);
  f("bloodEffect", bloodEffect);
  f("jumpExplosion", jumpExplosion);
  f("colorSchemesDustPoof", colorSchemesDustPoof);
  f("dustPoofParent", dustPoofParent);
  f("jumpInEnemyTrail", jumpInEnemyTrail);
  f("ProjectileReflectionFX", ProjectileReflectionFX);
  f("heartUpEffect", heartUpEffect);
  f("_healEffect", _healEffect);
  f("_shield", _shield);
}

const PlayerConfig& Player::config() const {
  static const PlayerConfig fallback;
  return _config ? *_config : fallback;
}

void Player::Awake() {
  ConnectServices();
  if (!_config) Log::Error("Player on \"", gameObject().name, "\" has no PlayerConfig; using built-in values");
  else _config->Sanitize();
  // 1. The scripted-control facade.
  stateController_ = std::make_unique<PlayerStateController>();
  // 2. Ragdoll bodies and the animator among the children.
  ragdoll.clear();
  for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(true))
    if (rb != rigidbody.get()) ragdoll.emplace_back(rb);
  animator = animationMaterial && animationMaterial->controller ? animationMaterial->controller
                                                                 : Ref<Animator>(gameObject().GetComponentInChildren<Animator>(true));
  // The body's renderers, for the blink.
  bodyRenderers_.clear();
  if (meshRenderer) {
    bodyRenderers_.push_back(meshRenderer);
  } else if (animationMaterial && animationMaterial->PlayerSkin) {
    for (Renderer* r : animationMaterial->PlayerSkin->gameObject().GetComponentsInChildren<Renderer>(true))
      if (!SwordSlot || !r->transform().IsChildOf(SwordSlot.get())) bodyRenderers_.emplace_back(r);
  }
  // 4. The aim.
  hoverJump_ = std::make_unique<kf::HoverJump>(config().WallAimAssistSpeed);
  hoverJump_->SetForce(config().ForceJumpMin, config().ForceJumpMax);
  // 5. The body, frozen until released.
  playerPhysics_ = std::make_unique<kf::PlayerPhysics>();
  CapsuleCollider* body = animationMaterial && animationMaterial->PlayerCollider
                              ? animationMaterial->PlayerCollider.get()
                              : gameObject().GetComponent<CapsuleCollider>();
  playerPhysics_->SetRigidbody(rigidbody.get(), body, contactPhysics.get(), groundDetect.get());
  // 6. Animation mapping and the attack test.
  animationControll_ = std::make_unique<AnimationControll>();
  attackEnemys_ = std::make_unique<AttackEnemy>();
  attackEnemys_->Init(EnemyAttackCollider ? EnemyAttackCollider.get() : body, this);
  animationControll_->SetParams(this, playerPhysics_.get(), attackEnemys_.get(), animationMaterial.get());
  // 7. Damage arrives through the relay.
  if (takeDamag) {
    takeDamag->Take.Remove(this, &Player::TakeDamage);
    takeDamag->Take.Add(this, &Player::TakeDamage);
  }
  // 8.
  stateController_->playerPhysics = playerPhysics_.get();
  stateController_->player = this;

  // The --state-out snapshot shows the hero.
  Ref<Player> self(this);
  snapshotToken_ = StateSnapshot::Register("hero", [self](Json& out) {
    Player* p = self.get();
    if (!p) return;
    const Vec3 pos = p->transform().position();
    const Vec3 vel = p->playerPhysics_ ? p->playerPhysics_->GetVelocity() : Vec3(0.0f);
    out = Json::object();
    out["position"] = {pos.x, pos.y, pos.z};
    out["velocity"] = {vel.x, vel.y, vel.z};
    out["health"] = p->Health();
    out["dead"] = p->IsDead;
  });
}

void Player::Start() {
  // The level's dust: its colour scheme is known once the level controller has woken.
  if (ILevelRun* run = run_.get()) PlaceDustPoof(run->ColorSchemeName());
  else if (!colorSchemesDustPoof.empty()) PlaceDustPoof("");
  // The selected skins (or, with no catalogue, the authored look and the default weapon).
  ISkinService* skins = skinService_.get();
  if (skins) ApplySkin(skins->CurrentCharacterSkin());
  if (const WeaponSkin* weapon = skins ? skins->CurrentWeaponSkin() : nullptr) {
    ApplyWeaponSkin(weapon);
  } else {
    // Until a weapon skin is applied, the default weapon is the one the hero wears.
    if (!currentWeapon_) currentWeapon_ = _defaultWeapon.shared();
    if (_defaultWeapon && SwordSlot && SwordSlot->childCount() == 0) ChangeWeapon(_defaultWeapon.shared(), nullptr);
  }
  OnJumpInEnemy.Remove(this, &Player::OnJumpInEnemyHandler);
  OnJumpInEnemy.Add(this, &Player::OnJumpInEnemyHandler);
}

void Player::OnDestroy() {
  if (snapshotToken_) StateSnapshot::Unregister(snapshotToken_);
  snapshotToken_ = 0;
  if (takeDamag) takeDamag->Take.RemoveReceiver(this);
  if (IHeroEnemy* e = jumpEnemyTarget.get()) e->OnDie().RemoveReceiver(this);
}

void ColorSchemeDustPoof::Describe(FieldVisitor& f) {
  f("ColorScheme", ColorScheme);
  f("dustPoof", dustPoof);
}

void Player::PlaceDustPoof(const std::string& colorScheme) {
  if (GameObject* old = currentDustPoof_.get()) Destroy(old);
  currentDustPoof_ = Ref<GameObject>();
  const ColorSchemeDustPoof* pick = nullptr;
  int matches = 0;
  for (const auto& e : colorSchemesDustPoof)
    if (e.ColorScheme == colorScheme) {
      if (!pick) pick = &e;
      ++matches;
    }
  // Outside a level (no scheme) the first entry serves; the validator holds the table to one per scheme.
  if (!pick && colorScheme.empty() && !colorSchemesDustPoof.empty()) pick = &colorSchemesDustPoof.front();
  if (matches > 1) Log::Error("the hero has ", matches, " dust poofs for \"", colorScheme, "\"; using the first");
  if (!pick || !pick->dustPoof) {
    if (!colorSchemesDustPoof.empty())
      Log::Error("the hero has no dust poof for the colour scheme \"", colorScheme, "\"; launches keep the plain dust");
    return;
  }
  Transform* parent = dustPoofParent ? dustPoofParent.get() : &transform();
  GameObject* poof = Instantiate(*pick->dustPoof, parent);
  if (!poof) return;
  poof->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  poof->transform().SetLocalPosition(Vec3(0.0f));
  poof->transform().SetLocalScale(Vec3(DustPoofScale));
  currentDustPoof_ = Ref<GameObject>(poof);
  if (JumpExplosion* dust = jumpExplosion.get())
    dust->JumpEffect = Ref<ParticleSystem>(poof->GetComponentInChildren<ParticleSystem>(true));
}

// ---- health ----

// A stored value out of range (an older build, a hand-edited store) reads clamped.
int Player::Health() const { return std::clamp(Prefs::GetInt(HealthKey, MaxHealth()), 0, MaxHealth()); }

void Player::SetHealth(int value) {
  const int v = std::clamp(value, 0, MaxHealth());
  Prefs::SetInt(HealthKey, v);
  Prefs::Save();
  OnHealthChanged(v);
}

void Player::TakeDamage(int damage) {
  // A dead hero's body takes no more hits: each would be a second death, a second
  // failure and a second step down of the difficulty for one loss.
  if (IsInvulnerable || IsDead) return;
  SetHealth(Health() - damage);
  ++LoseCountHP;
  if (IVibration* v = vibration_.get()) v->Vibrate(200);
  Play(heartUpEffect);
  if (Health() <= 0) {
    Die();
    return;
  }
  Invulnerability(InvulnerabilityDuration());
  BlinkEffect(BlinkHalfCycle, InvulnerabilityDuration());
}

void Player::Invulnerability(float duration) {
  CurrentInvulnerabilityTime = duration;
  if (invulnerabilityProcess.running()) return;
  IsInvulnerable = true;
  invulnerabilityProcess = StartRoutine(InvulnerabilityProcess());
}

Routine Player::InvulnerabilityProcess() {
  while (CurrentInvulnerabilityTime > 0) {
    CurrentInvulnerabilityTime -= Time::deltaTime();
    co_await NextFrame{};
  }
  // A shield that went up meanwhile still holds.
  IsInvulnerable = shielded_;
  invulnerabilityProcess = RoutineHandle();
}

void Player::StopInvulnerability() {
  IsInvulnerable = shielded_;
  StopRoutine(invulnerabilityProcess);
}

void Player::SetFade(float f) {
  fade_ = f;
  for (auto& r : bodyRenderers_)
    if (r)
      for (auto& m : r->GetMaterials())
        if (m) m->SetFloat("_Fade", f);
}

void Player::BlinkEffect(float time, float duration) {
  if (blinkProcess.running()) {
    StopRoutine(blinkProcess);
    SetFade(1.0f);
  }
  blinkProcess = StartRoutine(Blink(time, duration));
}

Routine Player::Blink(float time, float duration) {
  for (int half = 0;; ++half) {
    if (duration <= 0 || time <= 0) break;
    const float start = fade_;
    const float target = half % 2 == 0 ? 0.1f : 1.0f;
    for (float t = time; t > 0;) {
      SetFade(start + (target - start) * (1.0f - t / time));
      co_await NextFrame{};
      t -= Time::deltaTime();
      duration -= Time::deltaTime();
    }
    co_await NextFrame{};  // one frame between half-cycles
    duration -= Time::deltaTime();
  }
  SetFade(1.0f);
  blinkProcess = RoutineHandle();
}

// ---- death, respawn, teleport ----

void Player::SetLayers(const char* body, const char* ragdollLayer) {
  const int b = Layers::NameToLayer(body), r = Layers::NameToLayer(ragdollLayer);
  if (b >= 0) gameObject().SetLayer(b);
  for (auto& rb : ragdoll)
    if (rb && r >= 0) rb->gameObject().SetLayer(r);
}

void Player::Die() {
  if (inventory_) inventory_->DeactivateActiveBoosters();
  PlayerDeathPosition = transform().position();
  if (ILevelRun* run = run_.get()) run->PlayerDead();
  if (animator) animator->SetEnabled(false);
  SetLayers("EnemyDeadParts", "EnemyDeadParts");
  // The ragdoll takes over with the body's motion.
  const Vec3 v = playerPhysics_->GetVelocity();
  const Vec3 w = rigidbody ? rigidbody->angularVelocity() : Vec3(0.0f);
  if (Ragdoll* body = gameObject().GetComponentInChildren<Ragdoll>(true); body && rigidbody) {
    body->SetForceRigidbody(*rigidbody);
  } else if (RagdollRig* rig = gameObject().GetComponentInChildren<RagdollRig>(true)) {
    rig->TakeOver(v, w);
  } else {
    for (auto& rb : ragdoll)
      if (rb) {
        rb->SetIsKinematic(false);
        rb->SetVelocity(v);
        rb->SetAngularVelocity(w);
      }
  }
  if (hoverJump_->Active()) hoverJump_->Disable();
  if (EntityBlood* blood = bloodEffect.get()) blood->ShowBlood();
  IsDead = true;
}

void Player::Respawn() {
  if (animator) animator->SetEnabled(true);
  animationControll_->ResetAnimator();
  playerPhysics_->ResetParams();
  StopInvulnerability();
  if (RagdollRig* rig = gameObject().GetComponentInChildren<RagdollRig>(true)) {
    if (rig->active()) rig->Release();
  } else {
    for (auto& rb : ragdoll)
      if (rb) rb->SetIsKinematic(true);
  }
  SetLayers("Player", "PlayerRagdoll");
  IsDead = false;
}

void Player::PlayerTeleport(const Vec3& pos) {
  playerPhysics_->SetPosition(Vec3(pos.x, pos.y, transform().position().z));
  playerPhysics_->ResetParams();
  animationControll_->ResetAnimator();
  if (hoverJump_->Active()) hoverJump_->Disable();
}

void Player::ResetStageCounters() {
  PickHP = 0;
  LoseCountHP = 0;
}

void Player::ContinueAtDeathPosition(int health) {
  PlayerTeleport(PlayerDeathPosition);
  SetHealth(health);
  Respawn();
  Invulnerability(InvulnerabilityDuration());
  BlinkEffect(BlinkHalfCycle, InvulnerabilityDuration());
}

IHeroControl& Player::Control() { return *stateController_; }

glm::vec3 Player::Velocity() const { return playerPhysics_ ? playerPhysics_->GetVelocity() : Vec3(0.0f); }

bool Player::InPlay() const { return !IsDead && !(stateController_ && stateController_->PlayerControll()); }

void Player::SwatShell() {
  // The attack animation and the weapon's swing listen to PlayerAttack.
  if (attackEnemys_) attackEnemys_->PlayerAttack();
  Play(ProjectileReflectionFX);
}

void Player::ThrowBack(const glm::vec3& impulse) {
  Rigidbody* rb = rigidbody.get();
  // A script holding the hero (an elevator, a dialogue) keeps it where it puts it.
  if (!rb || IsDead || stateController_->PlayerControll()) return;
  rb->SetVelocity(Vec3(0.0f));
  rb->SetAngularVelocity(Vec3(0.0f));
  // Free in the play plane, as a launch leaves it: a body without any constraint
  // would tumble out of the plane and keep the tilt into its next flight.
  playerPhysics_->OffStop();
  rb->AddForce(Vec3(impulse.x, impulse.y, 0.0f), ForceMode::Impulse);
}

void Player::ResetAnimator() { animationControll_->ResetAnimator(); }

void Player::SetActiveShield(bool active) {
  if (_shield) _shield->SetActive(active);
}

void Player::SetShielded(bool shielded) {
  shielded_ = shielded;
  IsInvulnerable = shielded || invulnerabilityProcess.running();
  InvulnerableToBullets = shielded || JumpingInEnemy;
}

glm::vec3 Player::WeaponSlotPosition() const { return SwordSlot ? SwordSlot->position() : transform().position(); }

void Player::PlayHealHeartEffect(int amount) {
  if (HealEffect* heal = _healEffect.get(); heal && amount > 0) heal->PlayHealEffect(amount);
}

// ---- inventory and skins ----

void Player::ConnectServices() {
  if (servicesConnected_) return;
  servicesConnected_ = true;
  ServiceLocator& services = Services();
  run_ = services.Ref<ILevelRun>();
  timeControl_ = services.Ref<ITimeControl>();
  audio_ = services.Ref<IAudioCues>();
  aimHint_ = services.Ref<IAimHint>();
  vibration_ = services.Ref<IVibration>();
  inventoryStore_ = services.Ref<IInventoryStore>();
  tutorial_ = services.Ref<ITutorial>();
  healthBar_ = services.Ref<IHealthBar>();
  skinService_ = services.Ref<ISkinService>();
}

void Player::LoadInventory() {
  // The game handler asks for the inventory as the scene wakes, perhaps before the hero has.
  ConnectServices();
  if (ITutorial* t = tutorial_.get(); t && t->NeedFTUE()) {
    Prefs::DeleteKey("Inventory");
    Prefs::Save();
  }
  const std::string text = Prefs::GetString("Inventory", "");
  IInventoryStore* store = inventoryStore_.get();
  if (text.empty() || !store) {
    InitInventory(nullptr);
    return;
  }
  auto inv = store->FromJson(text);
  if (!inv) {
    // Keep the unreadable text beside the live key, so the next save cannot erase what it held.
    Prefs::SetString("InventoryUnreadable", text);
    Prefs::Save();
    Log::Error("the stored inventory cannot be read; starting with an empty one (its text is kept under "
               "\"InventoryUnreadable\")");
  }
  InitInventory(std::move(inv));
}

void Player::InitInventory(std::unique_ptr<IInventory> inventory) {
  if (!inventory)
    if (IInventoryStore* store = inventoryStore_.get()) inventory = store->MakeEmpty();
  // A hammer or shield of the old inventory must not outlive it in effect.
  if (inventory_) inventory_->DeactivateActiveBoosters();
  inventory_ = std::move(inventory);
  OnInventoryInited(inventory_.get());
}

void Player::UseBooster(IBooster& booster) {
  if (!inventory_ || !inventory_->Contains(&booster) || IsDead) return;
  // One booster is used once: a running one is not started again.
  if (booster.IsActivated()) return;
  if (booster.Kind() == BoosterName::MedKit && Health() == MaxHealth()) {
    if (IHealthBar* bar = healthBar_.get()) bar->PlayHealthbarPulseAnim();
    return;
  }
  if (ILevelRun* run = run_.get()) run->CountBoosterUse(booster.Kind());
  // Leaves the inventory once its effect is over (a med kit: at once).
  booster.OnDeactivated().Add([this](IBooster& b) {
    if (inventory_) inventory_->Remove(&b);
  });
  booster.Activate(*this);
}

void Player::SaveInventory() {
  if (!inventory_) return;
  Prefs::SetString("Inventory", inventory_->ToJson());
  Prefs::Save();
}

void Player::ApplySkin(const CharacterSkin* characterSkin) {
  auto* body = dynamic_cast<SkinnedMeshRenderer*>(meshRenderer.get());
  if (!characterSkin || !body) return;
  const SkinnedMeshRenderer* skinBody = nullptr;
  if (characterSkin->SkinPrefab)
    for (auto& go : characterSkin->SkinPrefab->prototype().objects())
      if ((skinBody = go->GetComponent<SkinnedMeshRenderer>())) break;
  if (!skinBody || !skinBody->sharedMesh) {
    Log::Error("hero skin \"", characterSkin->Name, "\" has no skinned body; the hero keeps its look");
    return;
  }
  body->SetMesh(skinBody->sharedMesh);
  // A skin's colours belong to its model (the materials its template names, else
  // the model's slots): the body takes them, so the blink fades this skin's own
  // copies, and a fade in progress carries over.
  std::vector<std::shared_ptr<Material>> colours = skinBody->sharedMaterials();
  if (colours.empty()) colours = skinBody->sharedMesh->materials;
  body->SetSharedMaterials(std::move(colours));
  if (fade_ < 1.0f) SetFade(fade_);
}

void Player::ApplyWeaponSkin(const WeaponSkin* weaponSkin) {
  currentWeaponSkin_ = weaponSkin;
  currentWeapon_ = weaponSkin ? weaponSkin->SkinPrefab.shared() : nullptr;
  ChangeWeapon(currentWeapon_, weaponSkin);
}

void Player::ShowWeapon(std::shared_ptr<Template> weapon) { ChangeWeapon(std::move(weapon), nullptr); }

void Player::ChangeWeapon(std::shared_ptr<Template> model, const WeaponSkin* skin) {
  StopRoutine(_applyWeaponSkinCor);
  if (gameObject().activeInHierarchy()) _applyWeaponSkinCor = StartRoutine(WeaponChange(std::move(model), skin));
}

Routine Player::WeaponChange(std::shared_ptr<Template> model, const WeaponSkin* skin) {
  if (!SwordSlot) co_return;
  if (SwordSlot->childCount() > 0) {
    Destroy(&SwordSlot->GetChild(0)->gameObject());
    co_await WaitUntil{[this] { return !SwordSlot || SwordSlot->childCount() == 0; }};
  }
  if (!model || !SwordSlot) {
    if (WeaponVFX* vfx = weaponVfx.get()) vfx->RemoveWeaponVFXs();
    co_return;
  }
  Instantiate(*model, SwordSlot.get());
  co_await WaitUntil{[this] { return !SwordSlot || SwordSlot->childCount() > 0; }};
  if (WeaponVFX* vfx = weaponVfx.get()) vfx->SetWeapon(skin);
}

// ---- the frame ----

void Player::CheckDebugKeys() {
  if (Input::GetKeyDown("G")) {
    // The first booster, used as its button uses it (so it leaves the inventory once spent).
    if (auto first = inventory_ ? inventory_->BoosterAt(0) : nullptr) {
      UseBooster(*first);
      Log::Info("MedKit used!");
    } else {
      Log::Info("No medkits!");
    }
  }
  if (Input::GetKeyDown("L") && inventory_) {
    auto data = std::make_shared<MedKitData>();
    data->Health = 10;
    inventory_->AddNew(BoosterName::MedKit, std::move(data));
  }
  if (Input::GetKeyDown("K")) TakeDamage(10);
  if (Input::GetKeyDown("H") && inventory_) {
    invJs = inventory_->ToJson();
    Log::Info("Invent serialized. ", invJs);
  }
  if (Input::GetKeyDown("J") && inventoryStore_) {
    InitInventory(inventoryStore_->FromJson(invJs));
    auto first = inventory_ ? inventory_->BoosterAt(0) : nullptr;
    const auto* medKit = first ? dynamic_cast<const MedKitData*>(first->Data()) : nullptr;
    Log::Info("Invent deserialized! Boosters count ", inventory_ ? inventory_->BoosterCount() : 0, " ", "data ",
              medKit ? medKit->Health : 0);
  }
}

void Player::Update() {
  CheckDebugKeys();
  if ((run_ && run_->IsPaused()) || IsDead || stateController_->PlayerControll()) {
    if (hoverJump_->Active()) hoverJump_->Disable();
    return;
  }
  if (!PauseBoosterUpdate && inventory_)
    for (int i = 0; i < inventory_->BoosterCount(); ++i) inventory_->TickBooster(i, Time::deltaTime());
  UpdateHoverJump();
  attackEnemys_->UpdateAttack();
  SetGrounded();
}

void Player::SetGrounded() {
  if (!animator) return;
  const int mask = groundDetect ? groundDetect->GetMask() : 0;
  const bool ray = PhysicsBridge::Raycast(transform().position(), Vec3(0, -1, 0), GroundRayLength, mask);
  const bool stopped = playerPhysics_->isStop && groundDetect && groundDetect->CheckDetect();
  animator->SetBool("IsGrounded", ray || stopped);
}

void Player::LateUpdate() {
  if (IsDead) return;
  if ((run_ ? run_->StageIndex() : -1) != 0 && CameraControll::Singleton)
    CameraControll::Singleton->SetPosition(transform().position());
}

void Player::UpdateHoverJump() {
  HoverJump& aim = *hoverJump_;
  if (!aim.Active()) {
    if (!aim.CheckMouseClickHover(this)) return;
    aim.StartDetectTrajectory();
    // The drag the hint asks for has begun: it has done its work and must not
    // sit over the bottom of the screen through the flight.
    if (IAimHint* hint = aimHint_.get()) hint->Hide(0);
    // Aiming is the game's slow motion: the gameplay sounds slow down with it.
    if (IAudioCues* a = audio_.get()) a->SetSlowedPitch(true);
    if (IHeroEnemy* e = jumpEnemyTarget.get()) e->StartMove();
    JumpingInEnemy = false;
    InvulnerableToBullets = shielded_;
    Stop(jumpInEnemyTrail);
    return;
  }
  if (!aim.CheckDisable()) {
    aim.Update(*this);
    ITimeControl* tc = timeControl_.get();
    if (tc) tc->PauseTimeControl();
    if (Time::timeScale() > ITimeControl::SlowTime) {
      // Slow toward 0.105 while held; a long frame must not take the scale below zero.
      const float next = std::max(0.0f, Time::timeScale() - 7.0f * Time::deltaTime());
      if (tc) {
        tc->ApplyTimeScale(next);
      } else {
        // A scene without a time control (a test bench) still slows down, step and all.
        Time::SetTimeScale(next);
        Time::SetFixedDeltaTime(Time::timeScale() * ITimeControl::PhysicsStepAtNormalSpeed);
      }
    }
    return;
  }
  // Released: full speed at once, then a glide back into slow motion during the flight.
  if (IAudioCues* a = audio_.get()) a->SetSlowedPitch(false);
  if (ITimeControl* tc = timeControl_.get())
    tc->ChangeTimeScaleSmoothly(ITimeControl::TimeNormal, ITimeControl::SlowTime, timeForSlow());
  aim.Disable();
  const Vec3 dir = SafeNormalize(aim.GetTrajectory());
  if (!playerPhysics_->CheckJumpInDirection(dir) && groundDetect && groundDetect->CheckDetect()) return;
  IHeroEnemy* target = aim.GetEnemyInTrajectory();
  jumpEnemyTarget = target ? TargetRef<IHeroEnemy>(target->EnemyComponent(), target) : TargetRef<IHeroEnemy>();
  if (target) OnJumpInEnemy(target, true);
  else OnJumpInEnemy(nullptr, false);
  const Vec3 velocity = JumpingInEnemy ? aim.GetTrajectory() * jumpInEnemyVelocityMultiplier() : aim.GetTrajectory();
  playerPhysics_->SetVelocityFly(velocity);
  if (JumpExplosion* dust = jumpExplosion.get()) dust->Play();
  if (IAudioCues* a = audio_.get()) a->PlayJumpSound();
}

void Player::OnJumpInEnemyHandler(IHeroEnemy* enemy, bool jump) {
  if (jump && enemy) {
    enemy->StartMove();
    enemy->OnDie().Remove(this, &Player::OnJumpEnemyDie);
    enemy->StopMove();
    enemy->OnDie().Add(this, &Player::OnJumpEnemyDie);
    JumpingInEnemy = true;
    InvulnerableToBullets = true;
    Play(jumpInEnemyTrail);
    return;
  }
  if (IHeroEnemy* e = jumpEnemyTarget.get()) e->StartMove();
  // Only a boosted flight has speed to give back. Rescaling a plain flight would be
  // overwritten by the launch anyway, but would raise a second take-off and turn the
  // hero back and forth on every launch.
  if (JumpingInEnemy)
    playerPhysics_->SetVelocityFly(playerPhysics_->GetVelocity() / jumpInEnemyVelocityMultiplier());
  JumpingInEnemy = false;
  InvulnerableToBullets = shielded_;
  Stop(jumpInEnemyTrail);
}

void Player::OnJumpEnemyDie() { OnJumpInEnemy(nullptr, false); }

}  // namespace kf
