#pragma once
// The weapon effects that follow the selected weapon skin: the skin's swing
// effect is placed under weaponVFXParent (in the hero's sword hand) and plays
// on every attack of the hero and on every swatted shell.
//
// What must stay true: one weapon's effect at a time; a change made while the
// hero is inactive does nothing, and a change started while another runs
// replaces it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class ParticleSystem;
class Player;
class WeaponSkin;

class WeaponVFX final : public Component {
 public:
  Ref<Player> player;
  Ref<Transform> weaponVFXParent;

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnDestroy() override;

  void SetWeapon(const WeaponSkin* weaponSkin);
  void RemoveWeaponVFXs();
  void ShowAnim();
  ParticleSystem* trailPS() const { return trailPS_.get(); }

 private:
  Routine ChangeWeapon(const WeaponSkin* weaponSkin);
  Ref<ParticleSystem> trailPS_;
  RoutineHandle setWeaponCoroutine_;
  bool subscribed_ = false;
};

}  // namespace kf
