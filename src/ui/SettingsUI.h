#pragma once
// The settings panel of the level menu: the sound, music and vibration
// switches, the English and Russian toggles, the privacy-policy link, and the
// settings button that opens it (which can fade in and out).
//
// What must stay true: a switch shows what is stored and applied (the audio
// manager and the vibration keep and store the states; the panel never keeps
// its own copy across a restart); the language toggles always show the
// current language, whoever changed it; the privacy page opens only through
// the device service, which takes http and https addresses only.
#include <string>

#include "platform/assets/Asset.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Routine.h"
#include "platform/ui/Sprite.h"
#include "services/PrivacySettings.h"

namespace kf {

class Button;
class DeviceServices;
class IAudioCues;
class IAudioSwitches;
class IVibration;
class Image;
class LocaleService;
class Toggle;

class SettingsUI final : public Component {
 public:
  static SettingsUI* Instance;

  Ref<Button> settingsButton;
  Ref<Image> settingsButtonImage;
  Ref<GameObject> settingsPanel;
  Ref<Button> soundsButton;
  Ref<Button> musicButton;
  Ref<Button> vibroButton;
  SpriteRef buttonFrameSprite;  // a switch that is off
  SpriteRef buttonSprite;       // a switch that is on
  Ref<Toggle> _ruLangToggle;
  Ref<Toggle> _enLangToggle;
  Ref<Button> privacyButton;
  AssetRef<PrivacySettings> _privacy;

  bool soundsButtonActive = true;
  bool musicButtonActive = true;
  bool vibroButtonActive = true;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void SetActiveSoundsButton(bool state);
  void SetActiveMusicButton(bool state);
  void SetActiveVibroButton(bool state);
  void OnClickSoundsButton();
  void OnClickMusicButton();
  void OnClickVibroButton();

  void UpdateLanguageToggles();
  void OnEnLangToggleValueChanged(bool on);
  void OnRuLangToggleValueChanged(bool on);
  // False (logged) without an address or a device, or when the device refuses it.
  bool OpenPrivacyPolicyLink();

  void SetSettingsButtonInteractable(bool interactable);
  void SetSettingsPanelActive(bool active);
  bool IsSettingsPanelActive() const;
  void ShowButtonSmoothly(float time, float alpha);
  void HideButtonSmoothly(float time);

 private:
  void ShowSwitch(Button* button, bool on);
  Routine Fade(float time, float step);
  ServiceRef<IAudioSwitches> audio_;
  ServiceRef<IAudioCues> cues_;
  ServiceRef<IVibration> vibration_;
  ServiceRef<LocaleService> locale_;
  ServiceRef<DeviceServices> device_;
  RoutineHandle fade_;
  EventToken languageChanged_ = 0;
  bool subscribed_ = false;
};

}  // namespace kf
