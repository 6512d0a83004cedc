/*
 * Swaps the effect under weaponVFXParent and plays its particles on the hero's attacks. SetWeapon
 * starts ChangeWeapon, a routine that clears the old children over several frames, then creates
 * the new effect and stores its particle system in trailPS_. ShowAnim plays whatever trailPS_
 * holds, so a swing during the change shows nothing.
 */
#include "player/WeaponVFX.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Objects.h"
#include "player/AttackEnemy.h"
#include "player/Player.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(WeaponVFX);

void WeaponVFX::Describe(FieldVisitor& f) {
  f("player", player);
  f("weaponVFXParent", weaponVFXParent);
}

void WeaponVFX::Start() {
  if (Player* p = player.get()) {
    p->AttackEnemys().PlayerAttack.Add(this, &WeaponVFX::ShowAnim);
    subscribed_ = true;
  }
}

void WeaponVFX::OnDestroy() {
  if (Player* p = player.get(); p && subscribed_) p->AttackEnemys().PlayerAttack.RemoveReceiver(this);
  subscribed_ = false;
}

void WeaponVFX::ShowAnim() {
  if (ParticleSystem* ps = trailPS_.get()) ps->Play();
}

void WeaponVFX::SetWeapon(const WeaponSkin* weaponSkin) {
  if (!gameObject().activeInHierarchy()) return;
  // Two routines at once would both fill the parent, so the earlier one is ended first.
  StopRoutine(setWeaponCoroutine_);
  setWeaponCoroutine_ = StartRoutine(ChangeWeapon(weaponSkin));
}

Routine WeaponVFX::ChangeWeapon(const WeaponSkin* weaponSkin) {
  trailPS_ = Ref<ParticleSystem>();
  // The old effects go one per frame (a destroy takes effect at the end of the frame).
  while (weaponVFXParent && weaponVFXParent->childCount() > 0) {
    // A child already marked for destruction still counts until the frame ends, so it is skipped;
    // three old effects take three frames to go.
    for (int i = 0; i < weaponVFXParent->childCount(); ++i) {
      GameObject& old = weaponVFXParent->GetChild(i)->gameObject();
      if (old.IsDestroying()) continue;
      Destroy(&old);
      break;
    }
    co_await NextFrame{};
  }
  if (!weaponSkin || !weaponSkin->VFXPrefab || !weaponVFXParent) co_return;
  GameObject* fx = Instantiate(*weaponSkin->VFXPrefab, weaponVFXParent.get());
  co_await NextFrame{};
  // The parent may have gone during the one-frame wait.
  if (!fx || !weaponVFXParent) co_return;
  fx->transform().SetLocalScale(Vec3(1.0f));
  fx->transform().SetLocalPosition(Vec3(0.0f));
  fx->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  trailPS_ = Ref<ParticleSystem>(fx->GetComponentInChildren<ParticleSystem>(true));
}

void WeaponVFX::RemoveWeaponVFXs() {
  // Stopped first, or a change in progress could still create its effect after this clean-up.
  StopRoutine(setWeaponCoroutine_);
  trailPS_ = Ref<ParticleSystem>();
  if (!weaponVFXParent) return;
  for (int i = weaponVFXParent->childCount() - 1; i >= 0; --i) Destroy(&weaponVFXParent->GetChild(i)->gameObject());
}

}  // namespace kf
