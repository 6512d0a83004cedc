#pragma once
// The skin shop of the level menu: hero skins and weapon skins as cells on
// pages (arrows, swipes and page dots), the hero on a 3D preview in the
// current skins, and the cells' ways to select, buy or unlock a skin.
//
// The preview hero stands far below every stage on the interface layer; its
// own camera draws it over the shop's preview area while the shop is open
// (the camera's viewport follows that area on every screen shape). The window
// stays active while hidden and takes no taps then.
//
// One per level scene: the first keeps Instance, a later copy destroys itself.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiGeometry.h"
#include "ui/ISkinShop.h"
#include "ui/PointerHandler.h"

namespace kf {

class Animator;
class Button;
class Camera;
class CanvasGroup;
class CharacterSkin;
class HeroSkinUI;
class IAdPanel;
class IAudioCues;
class IHero;
class IShopScreen;
class ISkinService;
class Image;
class RectTransform;
class SkinnedMeshRenderer;
class Text;
class WeaponSkin;
class WeaponSkinUI;

class HeroPointerHandler final : public PointerHandler<HeroSkinUI> {};
class WeaponPointerHandler final : public PointerHandler<WeaponSkinUI> {};

struct PageHeroSkins {
  Ref<GameObject> Page;
  std::vector<HeroSkinUI*> Skins;
};
struct PageWeaponSkins {
  Ref<GameObject> Page;
  std::vector<WeaponSkinUI*> Skins;
};

class SkinShopUI final : public Component, public ISkinShop {
 public:
  static SkinShopUI* Instance;
  static constexpr const char* ShowWeapons = "ShowWeapons";
  static constexpr const char* ShowSkins = "ShowSkins";
  static constexpr const char* ShowSkinShop = "ShowSkinShop";
  static constexpr const char* HideSkinShop = "HideSkinShop";

  Ref<GameObject> hero;
  Ref<GameObject> shadowUnderHero;
  Ref<GameObject> heroesSkinShopPanel;
  Ref<GameObject> weaponsSkinShopPanel;
  Ref<GameObject> _shopHeroParent;
  Ref<SkinnedMeshRenderer> heroRender;
  float heroMatOutline = 0.03f;
  std::vector<Ref<GameObject>> heroPages;
  std::vector<Ref<GameObject>> weaponPages;
  Ref<Transform> heroPagesIconParent;
  Ref<Transform> weaponPagesIconParent;
  Ref<GameObject> pageDotTemplate;  // an inactive dot the page dots are copied from
  Color activePageIconColor{1, 0.83f, 0.36f, 1};
  Color inactivePageIconColor{1, 1, 1, 0.35f};
  Ref<kf::HeroPointerHandler> HeroPointerHandler;
  Ref<kf::WeaponPointerHandler> WeaponPointerHandler;
  Ref<Transform> weaponSlot;
  Ref<GameObject> skinShopPanel;
  std::vector<Ref<HeroSkinUI>> heroSkinsUI;
  std::vector<Ref<WeaponSkinUI>> weaponSkinsUI;
  std::vector<Ref<GameObject>> leftArrowsHeroSkins;
  std::vector<Ref<GameObject>> rightArrowsHeroSkins;
  std::vector<Ref<GameObject>> leftArrowsWeaponSkins;
  std::vector<Ref<GameObject>> rightArrowsWeaponSkins;
  Ref<Text> _skinsHeaderText;
  Ref<Text> _weaponsHeaderText;
  Ref<Animator> _shopAnimator;
  // The window's taps, the buttons that open and close it and switch its tabs,
  // the preview's camera and the area it draws into.
  Ref<CanvasGroup> _canvasGroup;
  std::vector<Ref<kf::Button>> _openButtons;
  Ref<kf::Button> _closeButton;
  Ref<kf::Button> _heroesTabButton;
  Ref<kf::Button> _weaponsTabButton;
  std::vector<Ref<GameObject>> _heroesTabOn;
  std::vector<Ref<GameObject>> _weaponsTabOn;
  Ref<Camera> previewCamera;
  Ref<RectTransform> previewArea;
  // The preview hero turns slowly to and fro (degrees, seconds; 180 faces the camera).
  float previewYaw = 160.0f;
  float previewSway = 20.0f;
  float previewSwayPeriod = 5.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  CharacterSkin* CurrentCharacterSkin() const { return currentCharacterSkin_; }
  WeaponSkin* CurrentWeaponSkin() const { return currentWeaponSkin_; }

  // ISkinShop
  void ApplyCharacterSkin(CharacterSkin* skin) override;
  void ApplyWeaponSkin(WeaponSkin* skin) override;
  void SelectCharacterSkin(CharacterSkin* skin) override;
  void SelectWeaponSkin(WeaponSkin* skin) override;

  void SetHeroCurrentPage(int idx);
  void SetWeaponCurrentPage(int idx);
  void NextHeroPage() { SetHeroCurrentPage(heroCurrentPageIdx + 1); }
  void PrevHeroPage() { SetHeroCurrentPage(heroCurrentPageIdx - 1); }
  void NextWeaponPage() { SetWeaponCurrentPage(weaponCurrentPageIdx + 1); }
  void PrevWeaponPage() { SetWeaponCurrentPage(weaponCurrentPageIdx - 1); }

  void OpenHeroesSkinShop();
  void OpenWeaponsSkinShop();
  void CloseSkinShop();
  bool shown() const { return shown_; }
  bool showingWeapons() const { return showingWeapons_; }

  void SetActiveSkinShopPanel(bool active);
  void SetActiveShopHeroParent(bool active);
  void SetActiveHero(bool active);
  void SetActiveShadowUnderHero(bool active);

  void OnClickHeroSkinButton(HeroSkinUI* cell);
  void OnClickWeaponSkinButton(WeaponSkinUI* cell);
  void HeroPointerHandlerOnSwipe(Dir dir);
  void WeaponPointerHandlerOnSwipe(Dir dir);
  void OnWindowResized();

  int heroCurrentPageIdx = 0;
  int weaponCurrentPageIdx = 0;
  HeroSkinUI* currentCharacterSkinUI = nullptr;
  WeaponSkinUI* currentWeaponSkinUI = nullptr;
  const std::vector<Ref<GameObject>>& heroPagesIcon() const { return heroPagesIcon_; }
  const std::vector<Ref<GameObject>>& weaponPagesIcon() const { return weaponPagesIcon_; }
  const std::vector<PageHeroSkins>& pagesHeroSkins() const { return pagesHeroSkins_; }
  const std::vector<PageWeaponSkins>& pagesWeaponSkins() const { return pagesWeaponSkins_; }

 private:
  void SelectCell(HeroSkinUI* cell);
  void SelectCell(WeaponSkinUI* cell);
  void ShowTab(bool weapons);
  void PlayClick();
  void FitPreviewCamera();
  Routine ApplyWeaponSkinRoutine(WeaponSkin* skin);
  std::vector<Ref<GameObject>> MakeDots(Transform* parent, std::size_t count);

  ServiceRef<ISkinService> skins_;
  ServiceRef<IHero> hero_;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<IShopScreen> shopScreen_;
  ServiceRef<IAdPanel> adPanel_;
  CharacterSkin* currentCharacterSkin_ = nullptr;
  WeaponSkin* currentWeaponSkin_ = nullptr;
  std::vector<Ref<GameObject>> heroPagesIcon_;
  std::vector<Ref<GameObject>> weaponPagesIcon_;
  std::vector<PageHeroSkins> pagesHeroSkins_;
  std::vector<PageWeaponSkins> pagesWeaponSkins_;
  RoutineHandle _applyWeaponSkinCor;
  bool shown_ = false;
  bool showingWeapons_ = false;
  bool resizeSubscribed_ = false;
  float swayTime_ = 0;
};

}  // namespace kf
