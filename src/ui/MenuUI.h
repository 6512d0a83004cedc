#pragma once
// The level menu. Menu mode pauses the game, shows the menu panel, renders the
// interface through its own camera and plays the lobby music; play mode hides
// it and resumes. The first Play of a scene starts the level. The very first
// launch of the game shows a reduced menu (only Play, pulsing).
//
// What must stay true: "IsFirstLaunch" turns "False" the first time the menu is
// shown after the loading screen and is flushed at once; a Play after OpenMenu
// only resumes the level, it never restarts it; the in-level HUD never shows
// behind the menu.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/events/Event.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Animator;
class Button;
class Camera;
class Canvas;
class Text;
class IAudioCues;
class ILevelRun;
class ILoadingScreen;
class IHud;
class ITranslator;

class MenuUI final : public Component {
 public:
  static constexpr const char* FirstLaunchKey = "IsFirstLaunch";
  static MenuUI* Instance;


  Ref<Animator> _animator;
  Ref<Animator> _shopHeroAnimator;
  Ref<GameObject> MenuPanel;
  Ref<Camera> _gameCamera;
  Ref<Camera> _uiCamera;
  Ref<Canvas> _canvas;
  std::vector<Ref<GameObject>> DisableOnFirstLaunchGOs;
  // The buttons that carry the two scene actions, and what shows only in play mode.
  Ref<Button> _playButton;
  Ref<Button> _openMenuButton;
  Ref<GameObject> _playModeObjects;
  // The level caption over the level map.
  Ref<Text> _levelText;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OpenMenu();
  void Play();
  void PlayIdleAnim();
  void PlayPulsePlayAnim();
  void PlayMenuAnim();
  void PlayShopHeroShowAnim();
  void LoadingScreenOnShown();

  static bool FirstLaunch();
  static void SetFirstLaunch(bool value);

  bool inMenu() const { return inMenu_; }
  Camera* GameCamera() const { return _gameCamera.get(); }
  Camera* UiCamera() const { return _uiCamera.get(); }
  Canvas* canvas() const { return _canvas.get(); }

 private:
  void SetTrigger(const char* name);
  bool inMenu_ = false;
  // Whether the HUD was up when the menu opened: a Play that resumes the level brings it back.
  bool hudBeforeMenu_ = false;
  bool subscribed_ = false;
  // The run the menu pauses and starts, the loading screen it waits for, the music.
  ServiceRef<ILevelRun> run_;
  ServiceRef<ILoadingScreen> loading_;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<ITranslator> translator_;
  ServiceRef<IHud> hud_;
  Event<>* shownEvent_ = nullptr;
};

}  // namespace kf
