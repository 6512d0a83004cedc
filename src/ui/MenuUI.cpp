#include "ui/MenuUI.h"

#include "core/BaseLevel.h"
#include "core/FlowServices.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Pause.h"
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
std::function<void(int, int)> MenuUI::Links::updateLevelProgress;
std::function<void(bool)> MenuUI::Links::setActiveShopHeroParent;
std::function<void(float)> MenuUI::Links::fadeMusicToLobby;

void MenuUI::Links::ResetAll() {
  updateLevelProgress = nullptr;
  setActiveShopHeroParent = nullptr;
  fadeMusicToLobby = nullptr;
}

namespace {
constexpr float kMusicFade = 0.7f;
BaseLevel* CurrentLevel() {
  GameHandler* gh = GameHandler::Singleton;
  return gh ? gh->Level() : nullptr;
}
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
  // The scene opens in menu mode: nothing plays until Play.
  OpenMenu();
  if (LoadingScreen::IsShown || !LoadingScreen::Instance) {
    LoadingScreenOnShown();
  } else {
    LoadingScreen::Instance->OnShown.Add(this, &MenuUI::LoadingScreenOnShown);
    subscribed_ = true;
  }
}

void MenuUI::OnDestroy() {
  if (subscribed_ && LoadingScreen::Instance)
    LoadingScreen::Instance->OnShown.Remove(this, &MenuUI::LoadingScreenOnShown);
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
  if (subscribed_ && LoadingScreen::Instance) {
    LoadingScreen::Instance->OnShown.Remove(this, &MenuUI::LoadingScreenOnShown);
    subscribed_ = false;
  }
  if (FirstLaunch()) {
    SetFirstLaunch(false);
    for (auto& go : DisableOnFirstLaunchGOs)
      if (go) go->SetActive(false);
    PlayPulsePlayAnim();
  }
  if (Links::setActiveShopHeroParent) Links::setActiveShopHeroParent(true);
  PlayMenuAnim();
  PlayShopHeroShowAnim();
}

void MenuUI::OpenMenu() {
  BaseLevel* level = CurrentLevel();
  const int levelNumber = level ? level->GetNumLevel() : 1;
  const int stage = level ? level->CurrStageNumber() : 0;
  if (Links::updateLevelProgress) Links::updateLevelProgress(levelNumber - 1, stage);
  else if (_levelText) _levelText->SetText("LEVEL " + std::to_string(levelNumber));

  if (Links::setActiveShopHeroParent) Links::setActiveShopHeroParent(true);
  if (MenuPanel) MenuPanel->SetActive(true);
  if (_playModeObjects) _playModeObjects->SetActive(false);
  if (!FirstLaunch()) {
    PlayIdleAnim();
    for (auto& go : DisableOnFirstLaunchGOs)
      if (go) go->SetActive(true);
  }
  if (_uiCamera) _uiCamera->SetEnabled(true);
  if (_canvas) _canvas->renderMode = RenderMode::ScreenSpaceCamera;

  if (Links::fadeMusicToLobby) Links::fadeMusicToLobby(kMusicFade);
  Pause::SetPause();
  inMenu_ = true;
}

void MenuUI::Play() {
  BaseLevel* level = CurrentLevel();
  if (level && !level->CurrentStage()) level->StartGame();

  if (MenuPanel) MenuPanel->SetActive(false);
  if (_playModeObjects) _playModeObjects->SetActive(true);
  if (_uiCamera) _uiCamera->SetEnabled(false);
  if (_canvas) _canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  if (Links::setActiveShopHeroParent) Links::setActiveShopHeroParent(false);

  FlowServices::Get().FadeMusicToGameVolume(kMusicFade);
  Pause::OffPause();
  inMenu_ = false;
}

}  // namespace kf
