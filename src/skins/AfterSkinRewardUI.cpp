/*
 * Shows and hides the reward panel and dresses its display hero in a skin and a weapon. ShowPanel
 * and HidePanel switch the hero, its parent, its shadow, the panel and the camera together, while
 * Update turns the hero as long as the panel is active. The Apply methods change only the looks
 * and do not open the panel. Scene references may be empty; the steps that need them are then
 * skipped.
 */
#include "skins/AfterSkinRewardUI.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModelPreview.h"
#include "platform/ui/Text.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(AfterSkinRewardUI);

AfterSkinRewardUI* AfterSkinRewardUI::Instance = nullptr;

namespace {
void SetActiveRef(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
}  // namespace

void AfterSkinRewardUI::Describe(FieldVisitor& f) {
  f("hero", hero);
  f("shadowUnderHero", shadowUnderHero);
  f("_rewardHeroParent", _rewardHeroParent);
  f("heroRender", heroRender);
  f("heroOutline", heroOutline);
  f("weaponSlot", weaponSlot);
  f("headerText", headerText);
  f("panel", panel);
  f("_continueButton", _continueButton);
  f("rewardCamera", rewardCamera);
  f("baseYaw", baseYaw);
  f("swayDegrees", swayDegrees);
  f("swayPeriod", swayPeriod);
}

void AfterSkinRewardUI::Awake() {
  // A copy that is not kept leaves here, before it subscribes to the button or touches the camera.
  if (!SingletonKeepFirst(Instance, this)) return;
  if (_continueButton) _continueButton->onClick.Add(this, &AfterSkinRewardUI::HidePanel);
  // The camera stays off until ShowPanel, so it draws nothing over the level before that.
  if (rewardCamera) rewardCamera->SetEnabled(false);
}

void AfterSkinRewardUI::OnDestroy() {
  if (_continueButton) _continueButton->onClick.RemoveReceiver(this);
  SingletonClear(Instance, this);
}

void AfterSkinRewardUI::Update() {
  if (!PanelShown() || !hero) return;
  // Unscaled time keeps the hero turning while the game's time scale is 0.
  swayTime_ += Time::unscaledDeltaTime();
  hero->transform().SetLocalEulerAngles(Vec3(0, PreviewYaw(baseYaw, swayDegrees, swayPeriod, 4.0f, swayTime_), 0));
}

bool AfterSkinRewardUI::PanelShown() const { return panel && panel->activeSelf(); }

void AfterSkinRewardUI::ShowPanel() {
  SetActiveRewardHeroParent(true);
  SetActiveHero(true);
  SetActiveShadowUnderHero(true);
  SetActiveRef(panel, true);
  // Each showing starts the sway from the same angle instead of where the last one stopped.
  swayTime_ = 0;
  if (rewardCamera) rewardCamera->SetEnabled(true);
}

void AfterSkinRewardUI::HidePanel() {
  SetActiveRewardHeroParent(false);
  SetActiveHero(false);
  SetActiveShadowUnderHero(false);
  SetActiveRef(panel, false);
  if (rewardCamera) rewardCamera->SetEnabled(false);
  // Raised last, so listeners find the panel already hidden and may open it again without it being
  // closed behind them.
  onPanelHidden_();
}

void AfterSkinRewardUI::ApplyHeroSkin(const CharacterSkin* skin) {
  if (!skin || !heroRender) return;
  // The prefab is tested first because the call dereferences it; a skin without one ends in the
  // same log entry as a body that cannot be dressed.
  if (!skin->SkinPrefab || !DressPreviewBody(*heroRender, *skin->SkinPrefab, heroOutline)) {
    Log::Error("AfterSkinRewardUI: the hero skin \"", skin->Name, "\" has no skinned body to show");
    return;
  }
}

void AfterSkinRewardUI::ApplyWeaponSkin(const WeaponSkin* skin) {
  if (!weaponSlot) return;
  // The old weapon goes before the new skin is checked, so a null skin or one without a prefab
  // leaves the slot empty. Only the first child is removed, which fits a slot that holds one
  // weapon.
  if (weaponSlot->childCount() > 0) Destroy(&weaponSlot->GetChild(0)->gameObject());
  if (!skin || !skin->SkinPrefab) return;
  GameObject* weapon = Instantiate(*skin->SkinPrefab, weaponSlot.get());
  if (!weapon) return;
  // The panel's camera draws only the display hero's layer.
  weapon->SetLayerRecursively(weaponSlot->gameObject().layer());
  // Uses the same width as the hero's body, so both outlines match.
  OutlinePreviewWeapon(*weapon, heroOutline);
}

void AfterSkinRewardUI::SetHeaderText(const std::string& text) {
  if (headerText) headerText->SetText(text);
}
// These three switch single parts without touching the panel or the camera, and do not raise the
// hidden event.
void AfterSkinRewardUI::SetActiveRewardHeroParent(bool active) { SetActiveRef(_rewardHeroParent, active); }
void AfterSkinRewardUI::SetActiveHero(bool active) { SetActiveRef(hero, active); }
void AfterSkinRewardUI::SetActiveShadowUnderHero(bool active) { SetActiveRef(shadowUnderHero, active); }

}  // namespace kf
