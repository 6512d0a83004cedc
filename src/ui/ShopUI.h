#pragma once
// The shop window of the level menu: the store's products, one mega pack at a
// time from an ordered sequence, one skin offer at a time, and the remove-ads
// product whose slot turns into free coins for a rewarded advertisement once
// remove-ads was bought. The offers are chosen before the first frame and
// after every completed purchase (the store raises it after recording it).
//
// The window slides in and out by animation ("ShowShop", "HideShop") and
// stays active while hidden, so its shop items can be granted at any time;
// while hidden its canvas group takes no taps.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/IShopScreen.h"

namespace kf {

class Animator;
class Button;
class CanvasGroup;
class IAdPanel;
class ILevelRun;
class IPurchaser;
class ISkinService;
class IShopItem;
class Text;
struct Product;

class ShopUI final : public Component, public IShopScreen {
 public:
  static ShopUI* Instance;

  Ref<GameObject> _panel;
  Ref<Button> _shopBtn;
  Ref<Button> _closeShopBtn;
  Ref<Animator> _animator;
  // Takes no taps while the window is hidden.
  Ref<CanvasGroup> _canvasGroup;
  std::vector<Ref<GameObject>> _megaPackSequence;
  std::vector<Ref<GameObject>> _skinShopItemsSequence;
  Ref<GameObject> _removeAdsShopItem;
  Ref<Button> _coinsForAdsBtn;
  int _coinsForAds = 50;
  Ref<Text> _coinsForAdsText;
  std::string _coinsForAdsTextFormat;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // IShopScreen
  void ShowShop() override;
  void HideShop() override;
  bool ShopShown() const override { return shown_; }
  void OnClick_Shop() { ShowShop(); }
  void OnClick_CloseShop() { HideShop(); }

  void SetCoinsForAdsText(const std::string& text);
  void CoinsForAds_OnClick();
  void CoinsForAds_RewardAction();
  void CoinsForAds_DismissAction();

  void UpdateMegaPacksVisibility();
  void UpdateSkinShopItemsVisibility();
  void UpdateRemoveAdsVisibility();
  void OnPurchaseCompleteEvent(const Product& product);

  // The label's text: the amount, or the format with "{Coins}" replaced by it.
  static std::string CoinsLabel(const std::string& format, int coins);

 private:
  IShopItem* ItemOn(const Ref<GameObject>& go) const;
  void SetShown(bool shown);

  ServiceRef<IPurchaser> _purchaser;
  ServiceRef<ISkinService> skins_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<ILevelRun> run_;
  bool subscribed_ = false;
  bool shown_ = false;
};

}  // namespace kf
