#pragma once
// One cell of the skin shop (HeroSkinUI, WeaponSkinUI): the skin's picture,
// tinted and padlocked while locked, its selection frame, and the ways to
// unlock it: a coin price (its button tinted by whether the player can pay),
// a rewarded-advertisement counter ("{0}/{1}" views), a button to the store.
//
// What must stay true: the coin price is taken once, only when the player
// can pay and does not own the skin yet; every advertisement watched is stored
// at once, so views are not lost before the skin unlocks.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

class Button;
class Graphic;
class IAdPanel;
class ILevelRun;
class ISkinCatalog;
class ISkinRewardPanel;
class ISkinService;
class IShopScreen;
class ITranslator;
class Image;
class PlayerProfile;
class Skin;
class SkinShopUI;
class Text;

class SkinCellUI : public Component {
 public:
  Ref<Image> image;
  Ref<GameObject> borderImage;
  Ref<GameObject> selectedFX;
  Ref<kf::Button> Button;
  Ref<kf::Button> skinForAdsButton;
  Ref<kf::Button> _skinForInAppsBtn;
  Ref<kf::Button> buyButton;
  Ref<Text> adsViewCountText;
  Ref<Text> _skinPriceText;
  std::vector<Ref<Graphic>> buyButtonGraphics;
  Color buyButtonActiveColor{1, 1, 1, 1};
  Color buyButtonInactiveColor{0.55f, 0.55f, 0.6f, 1};
  Color _lockedSkinColor{0.25f, 0.27f, 0.4f, 1};
  Color _unlockedSkinColor{1, 1, 1, 1};
  Ref<GameObject> _lockedSkinEffect;
  Ref<GameObject> _lockImage;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The skin this cell shows (null: an empty cell).
  virtual Skin* CellSkin() const = 0;
  virtual bool IsWeaponCell() const = 0;

  void UpdateState();
  virtual void SetSelected(bool selected);
  void SetSkinPriceText(const std::string& text);
  void OnClickBuyButton();
  void OnClickSkinForAds();
  void OnClick_ForInApps();
  void OnUnlockForAds();
  void SkinForAdsRewardAction();
  void OnSkinAdded(Skin* skin);
  void OnSoftCoinsChanged(int currCoins, int prevCoins);
  void OnPanelHidden();

  // The shop that owns the cell (set by the shop when it wakes).
  void SetShop(SkinShopUI* shop);
  bool selected() const { return selected_; }

 protected:
  PlayerProfile* Profile() const;
  ServiceRef<ISkinService> skins_;
  ServiceRef<ISkinCatalog> catalogue_;
  ServiceRef<ILevelRun> run_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<ISkinRewardPanel> rewardPanel_;
  ServiceRef<IShopScreen> shopScreen_;
  ServiceRef<ITranslator> translator_;
  Ref<SkinShopUI> shop_;
  PlayerProfile* profile_ = nullptr;
  bool selected_ = false;
  bool panelSubscribed_ = false;
};

}  // namespace kf
