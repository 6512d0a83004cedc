#include "ui/MenuUI.h"

#include <algorithm>

#include "ui/IHud.h"
#include "ui/LevelProgressUI.h"
#include "ui/SkinShopUI.h"

#include "audio/IAudioCues.h"
#include "core/ILevelRun.h"
#include "core/ILoadingScreen.h"
#include "localization/ITranslator.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/render/Camera.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(MenuUI);

MenuUI* MenuUI::Instance = nullptr;

namespace {
constexpr float kMusicFade = 0.7f;
}  // namespace

void MenuUI::Describe(FieldVisitor& f) {
  f("_animator", _animator);
  f("_shopHeroAnimator", _shopHeroAnimator);
  f("MenuPanel", MenuPanel);
  f("_gameCamera", _gameCamera);
  f("_uiCamera", _uiCamera);
  f("_canvas", _canvas);
  f("DisableOnFirstLaunchGOs", DisableOnFirstLaunchGOs);
  f("_playButton", _playButton);
  f("_openMenuButton", _openMenuButton);
  f("_playModeObjects", _playModeObjects);
  f("_levelText", _levelText);
}

bool MenuUI::FirstLaunch() { return Prefs::GetBool(FirstLaunchKey, true); }

void MenuUI::SetFirstLaunch(bool value) {
  Prefs::SetBool(FirstLaunchKey, value);
  Prefs::Save();
}

void MenuUI::Awake() {
  SingletonOverwrite(Instance, this);
  run_ = Services().Ref<ILevelRun>();
  loading_ = Services().Ref<ILoadingScreen>();
  audio_ = Services().Ref<IAudioCues>();
  translator_ = Services().Ref<ITranslator>();
  hud_ = Services().Ref<IHud>();
  // The game camera lives in the scene, outside the menu's template: the one tagged "MainCamera".
  if (!_gameCamera && scene())
    for (auto& go : scene()->objects())
      if (go->tag == "MainCamera")
        if (auto* cam = go->GetComponent<Camera>()) {
          _gameCamera = Ref<Camera>(cam);
          break;
        }
  if (_playButton) _playButton->onClick.Add(this, &MenuUI::Play);
  if (_openMenuButton) _openMenuButton->onClick.Add(this, &MenuUI::OpenMenu);
}

void MenuUI::Start() {
  // The scene opens in menu mode: nothing plays until Play. The stage to be
  // played is loaded at once behind the menu (the pause holds its start
  // elevator), so the menu stands over the lit floor, not over an empty sky.
  OpenMenu();
  if (ILevelRun* run = run_.get()) run->StartGameIfNotStarted();
  ILoadingScreen* loading = loading_.get();
  if (!loading || loading->WasShown()) {
    LoadingScreenOnShown();
  } else {
    shownEvent_ = &loading->Shown();
    shownEvent_->Add(this, &MenuUI::LoadingScreenOnShown);
    subscribed_ = true;
  }
}

void MenuUI::OnDestroy() {
  // The event belongs to the loading screen: only touch it while the screen is there.
  if (subscribed_ && shownEvent_ && loading_) shownEvent_->Remove(this, &MenuUI::LoadingScreenOnShown);
  subscribed_ = false;
  if (_playButton) _playButton->onClick.Remove(this, &MenuUI::Play);
  if (_openMenuButton) _openMenuButton->onClick.Remove(this, &MenuUI::OpenMenu);
  SingletonClear(Instance, this);
}

void MenuUI::SetTrigger(const char* name) {
  if (_animator) _animator->SetTrigger(name);
}

void MenuUI::PlayIdleAnim() { SetTrigger("Idle"); }
void MenuUI::PlayPulsePlayAnim() { SetTrigger("PlayPulse"); }
void MenuUI::PlayMenuAnim() { SetTrigger("Show"); }
void MenuUI::PlayShopHeroShowAnim() {
  if (_shopHeroAnimator) _shopHeroAnimator->SetBool("Show", true);
}

void MenuUI::LoadingScreenOnShown() {
  if (subscribed_ && shownEvent_ && loading_) shownEvent_->Remove(this, &MenuUI::LoadingScreenOnShown);
  subscribed_ = false;
  if (FirstLaunch()) {
    SetFirstLaunch(false);
    for (auto& go : DisableOnFirstLaunchGOs)
      if (go) go->SetActive(false);
    PlayPulsePlayAnim();
  }
  if (SkinShopUI* shop = SkinShopUI::Instance) shop->SetActiveShopHeroParent(true);
  PlayMenuAnim();
  PlayShopHeroShowAnim();
}

void MenuUI::OpenMenu() {
  ILevelRun* run = run_.get();
  const int levelNumber = run ? run->LevelNumber() : 1;
  // The level caption over the map, and the map's road to this level's boss.
  if (LevelProgressUI* map = LevelProgressUI::Singleton)
    map->UpdateLevelProgress(levelNumber - 1, run ? std::max(run->StageIndex(), 0) : 0);
  if (Text* t = _levelText.get()) {
    const TextTokens number{{"N", std::to_string(levelNumber)}};
    if (ITranslator* tr = translator_.get()) tr->ShowPhrase(*t, "Level/Number", "LEVEL {N}", number);
    else t->SetText(ReplaceTokens("LEVEL {N}", number));
  }

  if (IHud* hud = hud_.get()) {
    if (!inMenu_) hudBeforeMenu_ = hud->IsVisible();
    hud->SetVisible(false);
  }
  if (SkinShopUI* shop = SkinShopUI::Instance) shop->SetActiveShopHeroParent(true);
  if (MenuPanel) MenuPanel->SetActive(true);
  if (_playModeObjects) _playModeObjects->SetActive(false);
  if (!FirstLaunch()) {
    PlayIdleAnim();
    for (auto& go : DisableOnFirstLaunchGOs)
      if (go) go->SetActive(true);
  }
  if (_uiCamera) _uiCamera->SetEnabled(true);
  if (_canvas) _canvas->renderMode = RenderMode::ScreenSpaceCamera;

  if (IAudioCues* a = audio_.get()) a->FadeMusicToLobby(kMusicFade);
  if (run) run->SetPaused(true);
  inMenu_ = true;
}

void MenuUI::Play() {
  ILevelRun* run = run_.get();
  if (run) run->StartGameIfNotStarted();

  if (MenuPanel) MenuPanel->SetActive(false);
  if (_playModeObjects) _playModeObjects->SetActive(true);
  if (_uiCamera) _uiCamera->SetEnabled(false);
  if (_canvas) _canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  if (SkinShopUI* shop = SkinShopUI::Instance) shop->SetActiveShopHeroParent(false);

  if (IAudioCues* a = audio_.get()) a->FadeMusicToGameVolume(kMusicFade);
  if (run) run->SetPaused(false);
  // The first Play leaves the HUD to the start elevator's ride; a resume brings it back at once.
  if (IHud* hud = hud_.get(); hud && inMenu_ && hudBeforeMenu_) hud->SetVisible(true);
  inMenu_ = false;
}

}  // namespace kf
