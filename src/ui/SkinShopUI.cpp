/*
 * Runs the skin shop window: hero and weapon tabs split into pages of cells, and a swaying preview
 * drawn by its own camera. Awake collects the services, the controls and the cells of each page;
 * Start then selects the current skins, builds the page dots, dresses the preview and the hero,
 * and opens the pages of the selected cells. A tap on a cell goes to the preview, the hero, the
 * skin service and the selection in turn. While the window is shown, LateUpdate fits the camera to
 * its area and turns the hero.
 */
#include "ui/SkinShopUI.h"

#include <algorithm>
#include <cmath>

#include "audio/IAudioCues.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelPreview.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"
#include "services/IAdPanel.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"
#include "ui/HeroSkinUI.h"
#include "ui/IShopScreen.h"
#include "ui/MenuUI.h"
#include "ui/WeaponSkinUI.h"
#include "ui/WindowChange.h"

namespace kf {

KF_REGISTER_COMPONENT(SkinShopUI);
KF_REGISTER_COMPONENT(HeroPointerHandler);
KF_REGISTER_COMPONENT(WeaponPointerHandler);

SkinShopUI* SkinShopUI::Instance = nullptr;

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
void SetActiveAll(const std::vector<Ref<GameObject>>& list, bool active) {
  for (auto& go : list) SetActive(go, active);
}

// Shows page `idx` of `pages` with its arrows and dots; false when idx is out of range.
bool ShowPage(int idx, const std::vector<Ref<GameObject>>& pages, const std::vector<Ref<GameObject>>& left,
              const std::vector<Ref<GameObject>>& right, const std::vector<Ref<GameObject>>& dots,
              const Color& active, const Color& inactive) {
  // Cast before subtracting: with no pages last is -1 and each idx is refused, where an unsigned
  // size would wrap round.
  const int last = static_cast<int>(pages.size()) - 1;
  if (idx < 0 || idx > last) return false;
  if (idx == 0) {
    SetActiveAll(left, false);
    SetActiveAll(right, true);
  } else if (idx == last) {
    SetActiveAll(left, true);
    SetActiveAll(right, false);
  } else {
    SetActiveAll(left, true);
    SetActiveAll(right, true);
  }
  for (int i = 0; i <= last; ++i) SetActive(pages[i], i == idx);
  // Counts by dots, not by pages, because MakeDots returns none without a template or a parent.
  for (std::size_t i = 0; i < dots.size(); ++i)
    if (dots[i])
      if (auto* g = dots[i]->GetComponent<Graphic>()) g->color = static_cast<int>(i) == idx ? active : inactive;
  return true;
}
}  // namespace

void SkinShopUI::Describe(FieldVisitor& f) {
  f("hero", hero);
  f("shadowUnderHero", shadowUnderHero);
  f("heroesSkinShopPanel", heroesSkinShopPanel);
  f("weaponsSkinShopPanel", weaponsSkinShopPanel);
  f("_shopHeroParent", _shopHeroParent);
  f("heroRender", heroRender);
  f("heroMatOutline", heroMatOutline);
  f("heroPages", heroPages);
  f("weaponPages", weaponPages);
  f("heroPagesIconParent", heroPagesIconParent);
  f("weaponPagesIconParent", weaponPagesIconParent);
  f("pageDotTemplate", pageDotTemplate);
  f("activePageIconColor", activePageIconColor);
  f("inactivePageIconColor", inactivePageIconColor);
  f("HeroPointerHandler", HeroPointerHandler);
  f("WeaponPointerHandler", WeaponPointerHandler);
  f("weaponSlot", weaponSlot);
  f("skinShopPanel", skinShopPanel);
  f("heroSkinsUI", heroSkinsUI);
  f("weaponSkinsUI", weaponSkinsUI);
  f("leftArrowsHeroSkins", leftArrowsHeroSkins);
  f("rightArrowsHeroSkins", rightArrowsHeroSkins);
  f("leftArrowsWeaponSkins", leftArrowsWeaponSkins);
  f("rightArrowsWeaponSkins", rightArrowsWeaponSkins);
  f("_skinsHeaderText", _skinsHeaderText);
  f("_weaponsHeaderText", _weaponsHeaderText);
  f("_shopAnimator", _shopAnimator);
  f("_canvasGroup", _canvasGroup);
  f("_openButtons", _openButtons);
  f("_closeButton", _closeButton);
  f("_heroesTabButton", _heroesTabButton);
  f("_weaponsTabButton", _weaponsTabButton);
  f("_heroesTabOn", _heroesTabOn);
  f("_weaponsTabOn", _weaponsTabOn);
  f("previewCamera", previewCamera);
  f("previewArea", previewArea);
  f("previewYaw", previewYaw);
  f("previewSway", previewSway);
  f("previewSwayPeriod", previewSwayPeriod);
}

void SkinShopUI::Awake() {
  // A second shop stops here, before it looks up a service or hooks a control.
  if (!SingletonKeepFirst(Instance, this)) return;
  skins_ = Services().Ref<ISkinService>();
  hero_ = Services().Ref<IHero>();
  audio_ = Services().Ref<IAudioCues>();
  shopScreen_ = Services().Ref<IShopScreen>();
  adPanel_ = Services().Ref<IAdPanel>();
  if (HeroPointerHandler) HeroPointerHandler->OnSwipe.Add(this, &SkinShopUI::HeroPointerHandlerOnSwipe);
  if (WeaponPointerHandler) WeaponPointerHandler->OnSwipe.Add(this, &SkinShopUI::WeaponPointerHandlerOnSwipe);
  for (auto& b : _openButtons)
    if (b) b->onClick.Add(this, &SkinShopUI::OpenHeroesSkinShop);
  if (_closeButton) _closeButton->onClick.Add(this, &SkinShopUI::CloseSkinShop);
  if (_heroesTabButton) _heroesTabButton->onClick.Add([this] { ShowTab(false); });
  if (_weaponsTabButton) _weaponsTabButton->onClick.Add([this] { ShowTab(true); });
  // Arrows are plain objects that may carry a Button. The step argument is a pointer to the member
  // function to run, so one lambda serves all four lists; an arrow without a Button is skipped.
  auto bindArrows = [this](const std::vector<Ref<GameObject>>& arrows, void (SkinShopUI::*step)()) {
    for (auto& a : arrows)
      if (auto* b = a ? a->GetComponent<Button>() : nullptr) b->onClick.Add([this, step] {
          PlayClick();
          (this->*step)();
        });
  };
  bindArrows(leftArrowsHeroSkins, &SkinShopUI::PrevHeroPage);
  bindArrows(rightArrowsHeroSkins, &SkinShopUI::NextHeroPage);
  bindArrows(leftArrowsWeaponSkins, &SkinShopUI::PrevWeaponPage);
  bindArrows(rightArrowsWeaponSkins, &SkinShopUI::NextWeaponPage);
  // The pages and the cells each holds.
  for (auto& page : heroPages) {
    // An entry is added even for an unset page, so an index into this list is also an index into
    // heroPages; Start uses it as a page number.
    PageHeroSkins p{page, {}};
    if (page) p.Skins = page->GetComponentsInChildren<HeroSkinUI>(true);
    pagesHeroSkins_.push_back(std::move(p));
  }
  for (auto& page : weaponPages) {
    PageWeaponSkins p{page, {}};
    if (page) p.Skins = page->GetComponentsInChildren<WeaponSkinUI>(true);
    pagesWeaponSkins_.push_back(std::move(p));
  }
  for (auto& c : heroSkinsUI)
    if (c) c->SetShop(this);
  for (auto& c : weaponSkinsUI)
    if (c) c->SetShop(this);
  // Closed until OpenHeroesSkinShop: the preview camera is off and the window takes no taps.
  if (previewCamera) previewCamera->SetEnabled(false);
  if (_canvasGroup) _canvasGroup->blocksRaycasts = _canvasGroup->interactable = false;
}

void SkinShopUI::Start() {
  ISkinService* skins = skins_.get();
  currentCharacterSkin_ = skins ? skins->CurrentCharacterSkin() : nullptr;
  currentWeaponSkin_ = skins ? skins->CurrentWeaponSkin() : nullptr;
  // The conditional expression is a null check on the cell's Button. An unlock later reaches these
  // handlers through Button->Press() in SkinCellUI.
  for (auto& c : heroSkinsUI)
    if (HeroSkinUI* cell = c.get()) cell->Button ? (void)cell->Button->onClick.Add([this, cell] { OnClickHeroSkinButton(cell); }) : (void)0;
  for (auto& c : weaponSkinsUI)
    if (WeaponSkinUI* cell = c.get()) cell->Button ? (void)cell->Button->onClick.Add([this, cell] { OnClickWeaponSkinButton(cell); }) : (void)0;
  // Selection comes first because the search for the starting pages below looks for the selected
  // cells.
  SelectCharacterSkin(currentCharacterSkin_);
  SelectWeaponSkin(currentWeaponSkin_);
  // The dots must exist before SetHeroCurrentPage runs, since that call colours them.
  heroPagesIcon_ = MakeDots(heroPagesIconParent.get(), heroPages.size());
  ApplyCharacterSkin(currentCharacterSkin_);
  weaponPagesIcon_ = MakeDots(weaponPagesIconParent.get(), weaponPages.size());
  ApplyWeaponSkin(currentWeaponSkin_);
  // The pages that hold the selected cells.
  int heroPage = 0, weaponPage = 0;
  // When the selected cell sits on no page, or nothing is selected, page 0 is kept.
  for (std::size_t i = 0; i < pagesHeroSkins_.size(); ++i)
    if (std::find(pagesHeroSkins_[i].Skins.begin(), pagesHeroSkins_[i].Skins.end(), currentCharacterSkinUI) !=
        pagesHeroSkins_[i].Skins.end())
      heroPage = static_cast<int>(i);
  for (std::size_t i = 0; i < pagesWeaponSkins_.size(); ++i)
    if (std::find(pagesWeaponSkins_[i].Skins.begin(), pagesWeaponSkins_[i].Skins.end(), currentWeaponSkinUI) !=
        pagesWeaponSkins_[i].Skins.end())
      weaponPage = static_cast<int>(i);
  SetHeroCurrentPage(heroPage);
  SetWeaponCurrentPage(weaponPage);
  if (IHero* h = hero_.get()) {
    h->ApplySkin(currentCharacterSkin_);
    h->ApplyWeaponSkin(currentWeaponSkin_);
  }
  ShowTab(false);
  // Called once by hand for the first layout; later calls come from WindowChange, when there is
  // one.
  OnWindowResized();
  if (WindowChange* w = WindowChange::Instance) {
    w->OnWindowResized.Add(this, &SkinShopUI::OnWindowResized);
    resizeSubscribed_ = true;
  }
}

void SkinShopUI::OnDestroy() {
  // WindowChange may be destroyed before the shop, so its instance is tested again next to the
  // flag.
  if (resizeSubscribed_ && WindowChange::Instance) WindowChange::Instance->OnWindowResized.RemoveReceiver(this);
  if (HeroPointerHandler) HeroPointerHandler->OnSwipe.RemoveReceiver(this);
  if (WeaponPointerHandler) WeaponPointerHandler->OnSwipe.RemoveReceiver(this);
  SingletonClear(Instance, this);
}

// Copies the template once per page, in the inactive colour; the caller keeps the list so that
// ShowPage can tint the dot of the open page.
std::vector<Ref<GameObject>> SkinShopUI::MakeDots(Transform* parent, std::size_t count) {
  std::vector<Ref<GameObject>> dots;
  if (!parent || !pageDotTemplate) return dots;
  for (std::size_t i = 0; i < count; ++i) {
    GameObject* dot = Instantiate(*pageDotTemplate, parent);
    if (!dot) continue;
    dot->name = "Dot" + std::to_string(i);
    dot->SetActive(true);
    if (auto* g = dot->GetComponent<Graphic>()) g->color = inactivePageIconColor;
    // Side by side, centred on the parent.
    if (auto* rt = dot->GetComponent<RectTransform>()) {
      const float step = rt->sizeDelta.x * 1.6f;
      // Subtracting half of the last index balances the row round 0: three dots 10 wide have a
      // step of 16 and sit at -16, 0 and 16.
      rt->anchoredPosition = glm::vec2((static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * step, 0);
    }
    dots.push_back(Ref<GameObject>(dot));
  }
  return dots;
}

void SkinShopUI::LateUpdate() {
  // The preview draws above every interface: off while the shop window or an advertisement covers the skin shop.
  IShopScreen* shopScreen = shopScreen_.get();
  IAdPanel* ads = adPanel_.get();
  if (previewCamera)
    previewCamera->SetEnabled(shown_ && !(shopScreen && shopScreen->ShopShown()) && !(ads && ads->PanelShown()));
  // The camera switch above also runs for a closed window, to keep the preview off; the rest is
  // work for an open one.
  if (!shown_) return;
  FitPreviewCamera();
  if (!hero) return;
  // Unscaled time keeps the hero swaying while the game is paused.
  swayTime_ += Time::unscaledDeltaTime();
  hero->transform().SetLocalEulerAngles(
      Vec3(0, PreviewYaw(previewYaw, previewSway, previewSwayPeriod, 5.0f, swayTime_), 0));
}

void SkinShopUI::FitPreviewCamera() {
  Camera* cam = previewCamera.get();
  RectTransform* area = previewArea.get();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A screen without size would make the divisions below divide by zero.
  if (!cam || !area || w <= 0 || h <= 0) return;
  glm::vec2 c[4];
  // Opposite corners, 0 and 2, become fractions of the screen for the camera's rect. On a screen
  // 1000 wide, corners at 250 and 750 give x 0.25 and width 0.5. An area lying off the screen
  // clamps to zero size, and the 0.01 minimum keeps the rect from being empty.
  area->GetScreenCorners(c);
  const float x0 = std::clamp(c[0].x / w, 0.0f, 1.0f), y0 = std::clamp(c[0].y / h, 0.0f, 1.0f);
  const float x1 = std::clamp(c[2].x / w, 0.0f, 1.0f), y1 = std::clamp(c[2].y / h, 0.0f, 1.0f);
  cam->rect = glm::vec4(x0, y0, std::max(x1 - x0, 0.01f), std::max(y1 - y0, 0.01f));
}

// ---- preview ----

void SkinShopUI::ApplyCharacterSkin(CharacterSkin* skin) {
  currentCharacterSkin_ = skin;
  if (!skin || !heroRender) return;
  if (!skin->SkinPrefab || !DressPreviewBody(*heroRender, *skin->SkinPrefab, heroMatOutline)) {
    Log::Error("SkinShopUI: the hero skin \"", skin->Name, "\" has no skinned body to show");
    return;
  }
}

void SkinShopUI::ApplyWeaponSkin(WeaponSkin* skin) {
  // A weapon change can take several frames; stopping the previous one keeps two quick taps from
  // filling the slot twice.
  _applyWeaponSkinCor.Stop();
  if (!gameObject().activeInHierarchy()) return;
  _applyWeaponSkinCor = StartRoutine(ApplyWeaponSkinRoutine(skin));
}

Routine SkinShopUI::ApplyWeaponSkinRoutine(WeaponSkin* skin) {
  currentWeaponSkin_ = skin;
  // A local Ref, tested after each wait, because the slot may be destroyed while the routine
  // sleeps.
  Ref<Transform> slot = weaponSlot;
  if (!slot) co_return;
  if (slot->childCount() > 0) {
    // The old weapon may leave the slot in a later frame, hence the wait until the child count
    // reaches zero before the new one goes in.
    Destroy(&slot->GetChild(0)->gameObject());
    while (slot && slot->childCount() > 0) co_await NextFrame{};
  }
  // A null skin, or one without a prefab, ends here with the slot emptied.
  if (!slot || !skin || !skin->SkinPrefab) co_return;
  GameObject* weapon = Instantiate(*skin->SkinPrefab, slot.get());
  if (!weapon) co_return;
  // The preview's camera draws only the preview's layer.
  weapon->SetLayerRecursively(slot->gameObject().layer());
  while (slot && slot->childCount() == 0) co_await NextFrame{};
  OutlinePreviewWeapon(*weapon, heroMatOutline);
}

// ---- selection ----

void SkinShopUI::SelectCell(HeroSkinUI* cell) {
  // Empty cells and locked skins cannot be selected; the earlier selection then stays.
  if (!cell || !cell->CellSkin() || !cell->CellSkin()->Available) return;
  // The old cell loses its mark while it is still the recorded one; tapping the selected cell
  // again skips this and just marks it anew.
  if (currentCharacterSkinUI && currentCharacterSkinUI != cell) currentCharacterSkinUI->SetSelected(false);
  currentCharacterSkinUI = cell;
  cell->SetSelected(true);
}

void SkinShopUI::SelectCell(WeaponSkinUI* cell) {
  if (!cell || !cell->CellSkin() || !cell->CellSkin()->Available) return;
  if (currentWeaponSkinUI && currentWeaponSkinUI != cell) currentWeaponSkinUI->SetSelected(false);
  currentWeaponSkinUI = cell;
  cell->SetSelected(true);
}

// Requires exactly one cell for the skin: with none or several it warns and leaves the selection
// alone. A null skin selects nothing and logs nothing.
void SkinShopUI::SelectCharacterSkin(CharacterSkin* skin) {
  HeroSkinUI* match = nullptr;
  int matches = 0;
  for (auto& c : heroSkinsUI)
    if (c && skin && c->CellSkin() == skin) {
      match = c.get();
      ++matches;
    }
  if (matches == 1) SelectCell(match);
  else if (skin) Log::Warning("SkinShopUI: ", matches, " cells show the hero skin \"", skin->Name, "\"; none is selected");
}

void SkinShopUI::SelectWeaponSkin(WeaponSkin* skin) {
  WeaponSkinUI* match = nullptr;
  int matches = 0;
  for (auto& c : weaponSkinsUI)
    if (c && skin && c->CellSkin() == skin) {
      match = c.get();
      ++matches;
    }
  if (matches == 1) SelectCell(match);
  else if (skin) Log::Warning("SkinShopUI: ", matches, " cells show the weapon skin \"", skin->Name, "\"; none is selected");
}

void SkinShopUI::PlayClick() {
  if (IAudioCues* a = audio_.get()) a->PlayClickSound();
}

void SkinShopUI::OnClickHeroSkinButton(HeroSkinUI* cell) {
  auto* skin = cell ? dynamic_cast<CharacterSkin*>(cell->CellSkin()) : nullptr;
  // A tap on a locked skin ends here; without this check the skin would be worn before it is
  // unlocked.
  if (!skin || !skin->Available) return;
  ApplyCharacterSkin(skin);
  if (IHero* h = hero_.get()) h->ApplySkin(skin);
  if (ISkinService* s = skins_.get()) s->SetCurrentCharacterSkin(skin);
  PlayClick();
  SelectCell(cell);
}

void SkinShopUI::OnClickWeaponSkinButton(WeaponSkinUI* cell) {
  auto* skin = cell ? dynamic_cast<WeaponSkin*>(cell->CellSkin()) : nullptr;
  if (!skin || !skin->Available) return;
  ApplyWeaponSkin(skin);
  if (IHero* h = hero_.get()) h->ApplyWeaponSkin(skin);
  if (ISkinService* s = skins_.get()) s->SetCurrentWeaponSkin(skin);
  PlayClick();
  SelectCell(cell);
}

// ---- pages ----

void SkinShopUI::SetHeroCurrentPage(int idx) {
  // The stored index moves just when ShowPage accepts the page, so a refused idx leaves it alone.
  if (ShowPage(idx, heroPages, leftArrowsHeroSkins, rightArrowsHeroSkins, heroPagesIcon_, activePageIconColor,
               inactivePageIconColor))
    heroCurrentPageIdx = idx;
}

void SkinShopUI::SetWeaponCurrentPage(int idx) {
  if (ShowPage(idx, weaponPages, leftArrowsWeaponSkins, rightArrowsWeaponSkins, weaponPagesIcon_,
               activePageIconColor, inactivePageIconColor))
    weaponCurrentPageIdx = idx;
}

void SkinShopUI::HeroPointerHandlerOnSwipe(Dir dir) {
  // Right means the next page, and any other direction the previous one.
  const int target = heroCurrentPageIdx + (dir == Dir::Right ? 1 : -1);
  // Checked before the click sound, so a swipe past either end is silent: of three pages, index 2
  // swiped right gives 3 and is dropped.
  if (target < 0 || target >= static_cast<int>(heroPages.size())) return;
  PlayClick();
  SetHeroCurrentPage(target);
}

void SkinShopUI::WeaponPointerHandlerOnSwipe(Dir dir) {
  const int target = weaponCurrentPageIdx + (dir == Dir::Right ? 1 : -1);
  if (target < 0 || target >= static_cast<int>(weaponPages.size())) return;
  PlayClick();
  SetWeaponCurrentPage(target);
}

// ---- the window ----

void SkinShopUI::ShowTab(bool weapons) {
  showingWeapons_ = weapons;
  if (_shopAnimator) {
    _shopAnimator->SetBool(ShowWeapons, weapons);
    _shopAnimator->SetBool(ShowSkins, !weapons);
  }
  // The animator draws the change; the panels themselves switch here.
  SetActive(heroesSkinShopPanel, !weapons);
  SetActive(weaponsSkinShopPanel, weapons);
  SetActiveAll(_heroesTabOn, !weapons);
  SetActiveAll(_weaponsTabOn, weapons);
}

void SkinShopUI::OpenHeroesSkinShop() {
  // LateUpdate keeps the preview camera off while the store window is shown, so that window is
  // closed first.
  if (IShopScreen* s = shopScreen_.get()) s->HideShop();
  if (_shopAnimator) _shopAnimator->SetTrigger(ShowSkinShop);
  ShowTab(false);
  shown_ = true;
  swayTime_ = 0;
  if (_canvasGroup) _canvasGroup->blocksRaycasts = _canvasGroup->interactable = true;
  // Fitted before the camera goes on, so the first picture already lies in its area.
  FitPreviewCamera();
  if (previewCamera) previewCamera->SetEnabled(true);
}

void SkinShopUI::OpenWeaponsSkinShop() {
  // Opens the whole window by way of the hero tab, then changes tab, so the animator's flags end
  // at weapons.
  OpenHeroesSkinShop();
  ShowTab(true);
}

void SkinShopUI::CloseSkinShop() {
  if (_shopAnimator) {
    // A show trigger not yet consumed could open the window again after the hide animation, so it
    // is withdrawn first.
    _shopAnimator->ResetTrigger(ShowSkinShop);
    _shopAnimator->SetTrigger(HideSkinShop);
  }
  shown_ = false;
  if (_canvasGroup) _canvasGroup->blocksRaycasts = _canvasGroup->interactable = false;
  if (previewCamera) previewCamera->SetEnabled(false);
}

void SkinShopUI::SetActiveSkinShopPanel(bool active) { SetActive(skinShopPanel, active); }
void SkinShopUI::SetActiveShopHeroParent(bool active) { SetActive(_shopHeroParent, active); }
void SkinShopUI::SetActiveHero(bool active) { SetActive(hero, active); }
void SkinShopUI::SetActiveShadowUnderHero(bool active) { SetActive(shadowUnderHero, active); }

void SkinShopUI::OnWindowResized() {
  MenuUI* menu = MenuUI::Instance;
  Camera* cam = menu ? menu->UiCamera() : nullptr;
  Canvas* canvas = menu ? menu->canvas() : nullptr;
  if (cam && canvas) {
    const Vec3 p = cam->transform().localPosition();
    // Shifts the menu's camera sideways with the canvas width: 1920 gives 0 and 2120 gives 0.2. It
    // sets x from the width instead of adding to it, so repeated calls do not pile up.
    cam->transform().SetLocalPosition(Vec3((canvas->size().x - 1920.0f) / 1000.0f, p.y, p.z));
  }
  FitPreviewCamera();
}

}  // namespace kf
