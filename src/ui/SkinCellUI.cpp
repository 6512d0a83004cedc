/*
 * Shows one skin in the skin shop and carries out the ways to unlock it. UpdateState redraws the
 * cell from the skin's own flags, and runs on start, on coin changes, when the skin is added, and
 * after a purchase or a counted view. Buying with coins and watching the last advertisement meet
 * in OnUnlockForAds, which stores the skin, makes it current, presses the cell's button and raises
 * the reward panel. Hero and weapon cells differ in the skin they hold and in how they accept a
 * selection.
 */
#include "ui/SkinCellUI.h"

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IAdPanel.h"
#include "skins/ISkinCatalog.h"
#include "skins/ISkinRewardPanel.h"
#include "localization/ITranslator.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"
#include "ui/HeroSkinUI.h"
#include "ui/IShopScreen.h"
#include "ui/SkinShopUI.h"
#include "ui/WeaponSkinUI.h"

namespace kf {

KF_REGISTER_COMPONENT(HeroSkinUI);
KF_REGISTER_COMPONENT(WeaponSkinUI);

namespace {
// References may be left unset, so both helpers skip null; the button version switches the whole
// object, not just its clicks.
void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
void SetActive(const Ref<Button>& b, bool active) {
  if (b) b->gameObject().SetActive(active);
}
}  // namespace

void SkinCellUI::Describe(FieldVisitor& f) {
  f("image", image);
  f("borderImage", borderImage);
  f("selectedFX", selectedFX);
  f("Button", Button);
  f("skinForAdsButton", skinForAdsButton);
  f("_skinForInAppsBtn", _skinForInAppsBtn);
  f("buyButton", buyButton);
  f("adsViewCountText", adsViewCountText);
  f("_skinPriceText", _skinPriceText);
  f("buyButtonGraphics", buyButtonGraphics);
  f("buyButtonActiveColor", buyButtonActiveColor);
  f("buyButtonInactiveColor", buyButtonInactiveColor);
  f("_lockedSkinColor", _lockedSkinColor);
  f("_unlockedSkinColor", _unlockedSkinColor);
  f("_lockedSkinEffect", _lockedSkinEffect);
  f("_lockImage", _lockImage);
}

void HeroSkinUI::Describe(FieldVisitor& f) {
  SkinCellUI::Describe(f);
  f("CharacterSkin", CharacterSkin);
}

void WeaponSkinUI::Describe(FieldVisitor& f) {
  SkinCellUI::Describe(f);
  f("WeaponSkin", WeaponSkin);
  f("selectedBorderColor", selectedBorderColor);
  f("borderColor", borderColor);
}

void SkinCellUI::Awake() {
  skins_ = Services().Ref<ISkinService>();
  catalogue_ = Services().Ref<ISkinCatalog>();
  run_ = Services().Ref<ILevelRun>();
  adPanel_ = Services().Ref<IAdPanel>();
  rewardPanel_ = Services().Ref<ISkinRewardPanel>();
  translator_ = Services().Ref<ITranslator>();
  shopScreen_ = Services().Ref<IShopScreen>();
  if (ISkinService* s = skins_.get()) s->OnSkinAdded().Add(this, &SkinCellUI::OnSkinAdded);
  if (skinForAdsButton) skinForAdsButton->onClick.Add(this, &SkinCellUI::OnClickSkinForAds);
  if (_skinForInAppsBtn) _skinForInAppsBtn->onClick.Add(this, &SkinCellUI::OnClick_ForInApps);
  if (buyButton) buyButton->onClick.Add(this, &SkinCellUI::OnClickBuyButton);
}

void SkinCellUI::Start() {
  // The run's profile exists once the game handler woke; the coins' changes come from it.
  if (ILevelRun* run = run_.get()) profile_ = run->Profile();
  if (profile_) profile_->OnSoftCoinsChanged.Add(this, &SkinCellUI::OnSoftCoinsChanged);
  if (Skin* skin = CellSkin(); skin && image) image->sprite = skin->Sprite;
  UpdateState();
}

void SkinCellUI::LateUpdate() {
  // The game draws the skins' portraits once per run; a cell shows the portrait as soon as it exists.
  if (Skin* skin = CellSkin(); skin && image && !(image->sprite == skin->Sprite)) image->sprite = skin->Sprite;
}

void SkinCellUI::OnDestroy() {
  if (ISkinService* s = skins_.get()) s->OnSkinAdded().RemoveReceiver(this);
  // The profile belongs to the run: only while the run is there.
  if (profile_ && run_ && run_->Profile() == profile_) profile_->OnSoftCoinsChanged.RemoveReceiver(this);
  profile_ = nullptr;
  if (panelSubscribed_)
    if (ISkinRewardPanel* p = rewardPanel_.get()) p->OnPanelHidden().Remove(this, &SkinCellUI::OnPanelHidden);
  if (skinForAdsButton) skinForAdsButton->onClick.RemoveReceiver(this);
  if (_skinForInAppsBtn) _skinForInAppsBtn->onClick.RemoveReceiver(this);
  if (buyButton) buyButton->onClick.RemoveReceiver(this);
}

void SkinCellUI::SetShop(SkinShopUI* shop) { shop_ = Ref<SkinShopUI>(shop); }

// Asks the run afresh for each use, while profile_ merely remembers which profile carries this
// cell's handler. Null without a run.
PlayerProfile* SkinCellUI::Profile() const {
  ILevelRun* run = run_.get();
  return run ? run->Profile() : nullptr;
}

void SkinCellUI::SetSkinPriceText(const std::string& text) {
  if (_skinPriceText) _skinPriceText->SetText(text);
}

// An available skin hides the unlock buttons and the lock; a locked one shows each button by its
// own flag, so a skin can offer several ways at once. An empty cell is left as it is.
void SkinCellUI::UpdateState() {
  Skin* skin = CellSkin();
  if (!skin) return;
  SetSkinPriceText(std::to_string(skin->Price));
  if (skin->Available) {
    SetActive(skinForAdsButton, false);
    SetActive(_skinForInAppsBtn, false);
    SetActive(buyButton, false);
    if (image) image->color = _unlockedSkinColor;
    SetActive(_lockedSkinEffect, false);
    SetActive(_lockImage, false);
    return;
  }
  if (image) image->color = _lockedSkinColor;
  SetActive(_lockedSkinEffect, true);
  SetActive(_lockImage, true);
  SetActive(skinForAdsButton, skin->ForAds);
  if (skin->ForAds && adsViewCountText)
    adsViewCountText->SetText(std::to_string(skin->CurrentViewCount) + "/" + std::to_string(skin->NeedViewCount));
  SetActive(buyButton, skin->ForCoins);
  if (skin->ForCoins) {
    PlayerProfile* profile = Profile();
    // Coins equal to the price are enough: at a price of 100, 100 coins give the active colour and
    // 99 the inactive one. Only the colour changes here, so OnClickBuyButton checks the balance
    // again.
    const bool affordable = profile && profile->SoftCoins() >= skin->Price;
    for (auto& g : buyButtonGraphics)
      if (g) g->color = affordable ? buyButtonActiveColor : buyButtonInactiveColor;
  }
  SetActive(_skinForInAppsBtn, skin->ForInApps);
}

void SkinCellUI::SetSelected(bool selected) {
  selected_ = selected;
  SetActive(selectedFX, selected);
  SetActive(borderImage, selected);
}

void WeaponSkinUI::SetSelected(bool selected) {
  Skin* skin = CellSkin();
  // Applies to deselecting too: a cell with a locked skin keeps its frame as it is in both
  // directions.
  if (!skin || !skin->Available) return;
  SkinCellUI::SetSelected(selected);
}

void SkinCellUI::OnSkinAdded(Skin* skin) {
  if (skin && skin == CellSkin()) UpdateState();
}

// The amounts are ignored, since UpdateState reads the balance itself to tint the buy button.
void SkinCellUI::OnSoftCoinsChanged(int, int) { UpdateState(); }

void SkinCellUI::OnClickBuyButton() {
  Skin* skin = CellSkin();
  PlayerProfile* profile = Profile();
  ISkinService* skins = skins_.get();
  if (!skin || !profile || !skins) return;
  // Both conditions are tested before any coin moves, so a repeated tap on an owned skin costs
  // nothing.
  if (profile->SoftCoins() < skin->Price || skins->IsSkinInProfile(*skin)) return;
  profile->SetSoftCoins(profile->SoftCoins() - skin->Price);
  skins->AddSkinInProfile(*skin);
  OnUnlockForAds();
  // Available becomes true inside OnUnlockForAds, so this redraw has to follow it to remove the
  // buttons.
  UpdateState();
}

void SkinCellUI::OnClickSkinForAds() {
  IAdPanel* ads = adPanel_.get();
  if (!ads || !CellSkin()) return;
  Ref<SkinCellUI> self(this);
  ads->ShowRewarded(
      IsWeaponCell() ? "RewardAds_AdsWeapon" : "RewardAds_AdsSkin",
      [self] {
        if (self) self->SkinForAdsRewardAction();
      },
      [self] {
        if (self && self->adPanel_) self->adPanel_->HidePanel();
      });
}

void SkinCellUI::SkinForAdsRewardAction() {
  Skin* skin = CellSkin();
  if (skin && !skin->Available) {
    ++skin->CurrentViewCount;
    // With 3 views needed, the second one is stored and shown as 2/3, and the third unlocks. The
    // unlocking view needs no store call of its own, as OnUnlockForAds writes the same skin.
    if (skin->CurrentViewCount >= skin->NeedViewCount) {
      OnUnlockForAds();
    } else if (ISkinCatalog* c = catalogue_.get()) {
      // Every view is stored: a player who leaves before the last one keeps the ones watched.
      c->AddOrUpdateSkinData(*skin);
    }
    UpdateState();
  }
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

// Despite its name it also finishes a coin purchase. Available must be set first: the catalogue is
// handed the skin as it stands, and the shop's click and selection handlers turn away a locked
// skin.
void SkinCellUI::OnUnlockForAds() {
  Skin* skin = CellSkin();
  ISkinService* skins = skins_.get();
  if (!skin) return;
  skin->Available = true;
  skin->Skipped = true;
  if (ISkinCatalog* c = catalogue_.get()) c->AddOrUpdateSkinData(*skin);
  if (skins) {
    // Owned from now on (an advertisement unlock adds it here; a purchase already did).
    skins->AddSkinInProfile(*skin);
    if (auto* w = dynamic_cast<WeaponSkin*>(skin)) skins->SetCurrentWeaponSkin(w);
    else if (auto* c = dynamic_cast<CharacterSkin*>(skin)) skins->SetCurrentCharacterSkin(c);
  }
  ISkinRewardPanel* panel = rewardPanel_.get();
  // Dressed after the new skin became current, so the panel gets it together with the current skin
  // of the other kind.
  if (panel && skins) {
    panel->ApplyHeroSkin(skins->CurrentCharacterSkin());
    panel->ApplyWeaponSkin(skins->CurrentWeaponSkin());
  }
  // The tap on the cell: preview, hero, service, click sound, selection.
  if (Button) Button->Press();
  SkinShopUI* shop = shop_.get();
  // The shop's hero is out of sight while the reward panel is up; OnPanelHidden brings it back, or
  // the last branch does so at once when there is no panel.
  if (shop) shop->SetActiveShopHeroParent(false);
  if (panel) {
    const bool weapon = IsWeaponCell();
    const char* english = weapon ? "NEW WEAPON UNLOCK" : "NEW HERO UNLOCK";
    ITranslator* tr = translator_.get();
    panel->SetHeaderText(tr ? tr->GetTranslationText(nullptr, weapon ? "SkinReward/Weapon" : "SkinReward/Hero", english)
                            : english);
    panel->ShowPanel();
    // The flag keeps a second unlock from hooking the handler twice while the panel is still up.
    if (!panelSubscribed_) panel->OnPanelHidden().Add(this, &SkinCellUI::OnPanelHidden);
    panelSubscribed_ = true;
  } else if (shop) {
    shop->SetActiveShopHeroParent(true);
  }
}

// Works once per unlock: it unhooks itself, so a later closing of the panel, perhaps for another
// cell, does not reach this one.
void SkinCellUI::OnPanelHidden() {
  if (SkinShopUI* shop = shop_.get()) shop->SetActiveShopHeroParent(true);
  if (panelSubscribed_)
    if (ISkinRewardPanel* p = rewardPanel_.get()) p->OnPanelHidden().Remove(this, &SkinCellUI::OnPanelHidden);
  panelSubscribed_ = false;
}

// Unlocks nothing itself; it opens the store window, and the cell redraws when OnSkinAdded reports
// its skin.
void SkinCellUI::OnClick_ForInApps() {
  if (IShopScreen* s = shopScreen_.get()) s->ShowShop();
}

}  // namespace kf
