#pragma once
// The after-reward panel: the hero drawn in 3D in the won skin and the current
// weapon, over a card with a header and a continue button. The display hero
// stands far from every stage on the interface layer, and the panel's own
// camera (depth above the interface) draws only that layer over the screen
// while the panel shows: the "interface camera" of this engine.
//
// One per level scene (the first keeps Instance; a later copy destroys itself).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "skins/ISkinRewardPanel.h"

namespace kf {

class Button;
class Camera;
class SkinnedMeshRenderer;
class Text;

class AfterSkinRewardUI final : public Component, public ISkinRewardPanel {
 public:
  static AfterSkinRewardUI* Instance;

  Ref<GameObject> hero;
  Ref<GameObject> shadowUnderHero;
  Ref<GameObject> _rewardHeroParent;
  Ref<SkinnedMeshRenderer> heroRender;
  float heroOutline = 0.03f;  // outline width of the display hero's and the weapon's materials
  Ref<Transform> weaponSlot;
  Ref<Text> headerText;
  Ref<GameObject> panel;
  Ref<Button> _continueButton;
  Ref<Camera> rewardCamera;
  // The display hero turns to and fro about a three-quarter view, so the new look
  // and the weapon read in 3D (degrees, seconds; yaw 180 faces the camera).
  float baseYaw = 155.0f;
  float swayDegrees = 25.0f;
  float swayPeriod = 4.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ISkinRewardPanel.
  void ShowPanel() override;
  void HidePanel() override;
  void ApplyHeroSkin(const CharacterSkin* skin) override;
  void ApplyWeaponSkin(const WeaponSkin* skin) override;
  void SetHeaderText(const std::string& text) override;
  void SetActiveRewardHeroParent(bool active) override;
  void SetActiveHero(bool active) override;
  void SetActiveShadowUnderHero(bool active) override;
  bool PanelShown() const override;
  Event<>& OnPanelHidden() override { return onPanelHidden_; }

 private:
  Event<> onPanelHidden_;
  float swayTime_ = 0;
};

}  // namespace kf
