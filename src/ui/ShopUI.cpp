/*
 * Chooses which offers the shop window shows, and opens and closes it. Start hooks the store's
 * purchase event and runs three update methods, and each completed purchase runs them again, so
 * the offers are worked out anew from what the store and the skin service report. SetShown keeps
 * the shown_ flag and the canvas group in step, with or without an animator. A rewarded
 * advertisement pays coins through a pair of callbacks that may outlive the window.
 */
#include "ui/ShopUI.h"

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "services/IAdPanel.h"
#include "services/IPurchaser.h"
#include "services/IShopItem.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(ShopUI);

ShopUI* ShopUI::Instance = nullptr;

void ShopUI::Describe(FieldVisitor& f) {
  f("_panel", _panel);
  f("_shopBtn", _shopBtn);
  f("_closeShopBtn", _closeShopBtn);
  f("_animator", _animator);
  f("_canvasGroup", _canvasGroup);
  f("_megaPackSequence", _megaPackSequence);
  f("_skinShopItemsSequence", _skinShopItemsSequence);
  f("_removeAdsShopItem", _removeAdsShopItem);
  f("_coinsForAdsBtn", _coinsForAdsBtn);
  f("_coinsForAds", _coinsForAds);
  f("_coinsForAdsText", _coinsForAdsText);
  f("_coinsForAdsTextFormat", _coinsForAdsTextFormat);
}

// Replaces each placeholder: "+{Coins}" with 50 gives "+50". The search goes on behind the
// inserted amount, and 7 is the length of "{Coins}". An empty format yields the bare number.
std::string ShopUI::CoinsLabel(const std::string& format, int coins) {
  const std::string amount = std::to_string(coins);
  if (format.empty()) return amount;
  std::string s = format;
  for (std::size_t at = s.find("{Coins}"); at != std::string::npos; at = s.find("{Coins}", at + amount.size()))
    s.replace(at, 7, amount);
  return s;
}

void ShopUI::Awake() {
  SingletonOverwrite(Instance, this);
  if (_shopBtn) _shopBtn->onClick.Add(this, &ShopUI::OnClick_Shop);
  if (_closeShopBtn) _closeShopBtn->onClick.Add(this, &ShopUI::OnClick_CloseShop);
  if (_coinsForAdsBtn) _coinsForAdsBtn->onClick.Add(this, &ShopUI::CoinsForAds_OnClick);
  _purchaser = Services().Ref<IPurchaser>();
  skins_ = Services().Ref<ISkinService>();
  adPanel_ = Services().Ref<IAdPanel>();
  run_ = Services().Ref<ILevelRun>();
  // The window starts closed without firing the hide animation, so this calls SetShown and not
  // HideShop.
  SetShown(false);
}

void ShopUI::Start() {
  // The store registers when it wakes; by the first frame every object of the scene has.
  if (IPurchaser* p = _purchaser.get()) {
    p->OnPurchaseCompleteEvent().Add(this, &ShopUI::OnPurchaseCompleteEvent);
    subscribed_ = true;
  } else {
    Log::Warning("ShopUI: no store in the scene; the shop only shows its offers");
  }
  if (_coinsForAdsText) SetCoinsForAdsText(CoinsLabel(_coinsForAdsTextFormat, _coinsForAds));
  UpdateMegaPacksVisibility();
  UpdateSkinShopItemsVisibility();
  UpdateRemoveAdsVisibility();
}

void ShopUI::OnDestroy() {
  if (subscribed_)
    if (IPurchaser* p = _purchaser.get()) p->OnPurchaseCompleteEvent().RemoveReceiver(this);
  subscribed_ = false;
  if (_shopBtn) _shopBtn->onClick.RemoveReceiver(this);
  if (_closeShopBtn) _closeShopBtn->onClick.RemoveReceiver(this);
  if (_coinsForAdsBtn) _coinsForAdsBtn->onClick.RemoveReceiver(this);
  SingletonClear(Instance, this);
}

void ShopUI::SetShown(bool shown) {
  shown_ = shown;
  if (CanvasGroup* g = _canvasGroup.get()) {
    g->blocksRaycasts = shown;
    g->interactable = shown;
  }
}

void ShopUI::ShowShop() {
  if (_animator) _animator->SetTrigger("ShowShop");
  SetShown(true);
}

void ShopUI::HideShop() {
  if (_animator) _animator->SetTrigger("HideShop");
  SetShown(false);
}

void ShopUI::SetCoinsForAdsText(const std::string& text) {
  if (_coinsForAdsText) _coinsForAdsText->SetText(text);
}

// Null for an unset reference as well as for an object that carries no shop item; the callers
// check for it.
IShopItem* ShopUI::ItemOn(const Ref<GameObject>& go) const { return go ? go->GetComponent<IShopItem>() : nullptr; }

// Hides the whole sequence, then shows the first pack the store does not report as purchased. With
// three packs and the first one bought, the second is shown. Without a store nothing counts as
// bought, so the first pack with a shop item is shown.
void ShopUI::UpdateMegaPacksVisibility() {
  if (_megaPackSequence.empty()) return;
  for (auto& go : _megaPackSequence)
    if (go) go->SetActive(false);
  IPurchaser* store = _purchaser.get();
  bool shown = false;
  for (auto& go : _megaPackSequence) {
    IShopItem* pack = ItemOn(go);
    if (!pack) continue;
    if (store && store->IsPurchased(pack->ItemName())) continue;
    go->SetActive(true);
    shown = true;
    break;
  }
  // Everything was bought: the last pack stays on offer.
  if (!shown && _megaPackSequence.back()) _megaPackSequence.back()->SetActive(true);
}

void ShopUI::UpdateSkinShopItemsVisibility() {
  if (_skinShopItemsSequence.empty()) return;
  for (auto& go : _skinShopItemsSequence)
    if (go) go->SetActive(false);
  ISkinService* skins = skins_.get();
  bool shown = false;
  for (auto& go : _skinShopItemsSequence) {
    IShopItem* pack = ItemOn(go);
    if (!pack) continue;
    Skin* skin = nullptr;
    // The first item that offers a skin decides for the entire pack; the assignment in the
    // condition leaves skin null when none does.
    for (IShopItem* item : pack->PackItems())
      if ((skin = item->OfferedSkin())) break;
    if (!skin) {
      Log::Error("ShopUI: the skin offer \"", pack->ItemName(), "\" holds no skin item; it is never offered");
      continue;
    }
    if (skins && skins->IsSkinInProfile(*skin)) continue;
    go->SetActive(true);
    shown = true;
    break;
  }
  // With every offered skin owned, the last offer stays visible, like the last mega pack.
  if (!shown && _skinShopItemsSequence.back()) _skinShopItemsSequence.back()->SetActive(true);
}

void ShopUI::UpdateRemoveAdsVisibility() {
  IShopItem* removeAds = ItemOn(_removeAdsShopItem);
  IPurchaser* store = _purchaser.get();
  // Needs the item, a store and a recorded purchase. One flag drives both objects in opposite
  // ways, so the free-coins button appears just when the product goes.
  const bool bought = removeAds && store && store->IsPurchased(removeAds->ItemName());
  if (_removeAdsShopItem) _removeAdsShopItem->SetActive(!bought);
  if (_coinsForAdsBtn) _coinsForAdsBtn->gameObject().SetActive(bought);
}

void ShopUI::OnPurchaseCompleteEvent(const Product&) {
  UpdateMegaPacksVisibility();
  UpdateSkinShopItemsVisibility();
  UpdateRemoveAdsVisibility();
}

void ShopUI::CoinsForAds_OnClick() {
  IAdPanel* ads = adPanel_.get();
  if (!ads) return;
  // The advertisement can end after the window has gone, so the callbacks hold a Ref that they
  // test, not a bare this.
  Ref<ShopUI> self(this);
  ads->ShowRewarded(
      "free_shop_coin",
      [self] {
        if (self) self->CoinsForAds_RewardAction();
      },
      [self] {
        if (self) self->CoinsForAds_DismissAction();
      });
}

void ShopUI::CoinsForAds_RewardAction() {
  ILevelRun* run = run_.get();
  PlayerProfile local;
  PlayerProfile* profile = run && run->Profile() ? run->Profile() : &local;
  // SetSoftCoins takes the new total, so 120 coins and the default reward of 50 give 170.
  profile->SetSoftCoins(profile->SoftCoins() + _coinsForAds);
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

void ShopUI::CoinsForAds_DismissAction() {
  if (IAdPanel* ads = adPanel_.get()) ads->HidePanel();
}

}  // namespace kf
