/*
 * Runs the settings panel: three on/off switches, two language toggles, a privacy-policy link and
 * a settings button that can fade. Awake looks up the services and hooks the controls; Start then
 * sends the stored states through the same setters a tap uses, so picture, local flag and service
 * agree. Language goes round through the service: a toggle asks for a change, and the service's
 * event brings the toggles into line. Both fades share one routine handle.
 */
#include "ui/SettingsUI.h"

#include <algorithm>

#include "audio/IAudioCues.h"
#include "audio/IAudioSwitches.h"
#include "audio/IVibration.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/LocaleService.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace kf {

KF_REGISTER_COMPONENT(SettingsUI);

SettingsUI* SettingsUI::Instance = nullptr;

// The three switch flags are not visited here: Start fills them from the services, or leaves the
// defaults when a service is missing.
void SettingsUI::Describe(FieldVisitor& f) {
  f("settingsButton", settingsButton);
  f("settingsButtonImage", settingsButtonImage);
  f("settingsPanel", settingsPanel);
  f("soundsButton", soundsButton);
  f("musicButton", musicButton);
  f("vibroButton", vibroButton);
  f("buttonFrameSprite", buttonFrameSprite);
  f("buttonSprite", buttonSprite);
  f("_ruLangToggle", _ruLangToggle);
  f("_enLangToggle", _enLangToggle);
  f("privacyButton", privacyButton);
  f("_privacy", _privacy);
}

void SettingsUI::Awake() {
  SingletonOverwrite(Instance, this);
  audio_ = Services().Ref<IAudioSwitches>();
  cues_ = Services().Ref<IAudioCues>();
  vibration_ = Services().Ref<IVibration>();
  locale_ = Services().Ref<LocaleService>();
  device_ = Services().Ref<DeviceServices>();
  if (!_privacy) _privacy = AssetRef<PrivacySettings>(PrivacySettings::Default());
  if (Toggle* t = _enLangToggle.get()) t->onValueChanged.Add(this, &SettingsUI::OnEnLangToggleValueChanged);
  if (Toggle* t = _ruLangToggle.get()) t->onValueChanged.Add(this, &SettingsUI::OnRuLangToggleValueChanged);
  if (Button* b = soundsButton.get()) b->onClick.Add(this, &SettingsUI::OnClickSoundsButton);
  if (Button* b = musicButton.get()) b->onClick.Add(this, &SettingsUI::OnClickMusicButton);
  if (Button* b = vibroButton.get()) b->onClick.Add(this, &SettingsUI::OnClickVibroButton);
  // This handler is added without a receiver that RemoveReceiver(this) could match, which is why
  // OnDestroy empties this button's event as a whole.
  if (Button* b = privacyButton.get()) b->onClick.Add([this] { OpenPrivacyPolicyLink(); });
  if (LocaleService* l = locale_.get()) {
    languageChanged_ = l->LanguageChanged().Add([this](const std::string&) { UpdateLanguageToggles(); });
    subscribed_ = true;
  }
}

void SettingsUI::Start() {
  UpdateLanguageToggles();
  // The switches show what the audio manager and the vibration have stored.
  const IAudioSwitches* a = audio_.get();
  const IVibration* v = vibration_.get();
  // Each setter redraws its switch and hands the same state back to its service. Without a service
  // the local flag, true by default, decides.
  SetActiveSoundsButton(a ? a->SoundsActive() : soundsButtonActive);
  SetActiveMusicButton(a ? a->MusicActive() : musicButtonActive);
  SetActiveVibroButton(v ? v->VibroActive() : vibroButtonActive);
}

void SettingsUI::OnEnable() { UpdateLanguageToggles(); }

void SettingsUI::OnDestroy() {
  if (subscribed_)
    if (LocaleService* l = locale_.get()) l->LanguageChanged().Remove(languageChanged_);
  subscribed_ = false;
  for (Toggle* t : {_enLangToggle.get(), _ruLangToggle.get()})
    if (t) t->onValueChanged.RemoveReceiver(this);
  for (Button* b : {soundsButton.get(), musicButton.get(), vibroButton.get()})
    if (b) b->onClick.RemoveReceiver(this);
  if (Button* b = privacyButton.get()) b->onClick.Clear();
  // Cleared only while it still points here, so destroying one panel leaves a pointer to another
  // intact.
  if (Instance == this) Instance = nullptr;
}

// Draws one switch: the sprite on the button itself, and the icon, expected as its first child, at
// full or half opacity. A button without an Image or without children skips that part.
void SettingsUI::ShowSwitch(Button* button, bool on) {
  if (!button) return;
  if (auto* image = button->gameObject().GetComponent<Image>()) image->sprite = on ? buttonSprite : buttonFrameSprite;
  if (button->transform().childCount() > 0)
    if (auto* icon = button->transform().GetChild(0)->gameObject().GetComponent<Image>()) icon->color.a = on ? 1.0f : 0.5f;
}

void SettingsUI::SetActiveSoundsButton(bool state) {
  ShowSwitch(soundsButton.get(), state);
  soundsButtonActive = state;
  if (IAudioSwitches* a = audio_.get()) a->SetActiveSounds(state);
}

void SettingsUI::SetActiveMusicButton(bool state) {
  ShowSwitch(musicButton.get(), state);
  musicButtonActive = state;
  if (IAudioSwitches* a = audio_.get()) a->SetActiveMusic(state);
}

void SettingsUI::SetActiveVibroButton(bool state) {
  ShowSwitch(vibroButton.get(), state);
  vibroButtonActive = state;
  if (IVibration* v = vibration_.get()) v->SetActiveVibro(state);
}

void SettingsUI::OnClickSoundsButton() {
  // The click is requested before the state flips, so the tap that turns sounds off still asks for
  // it while they are on.
  if (IAudioCues* c = cues_.get()) c->PlayClickSound();
  SetActiveSoundsButton(!soundsButtonActive);
}

void SettingsUI::OnClickMusicButton() {
  if (IAudioCues* c = cues_.get()) c->PlayClickSound();
  SetActiveMusicButton(!musicButtonActive);
}

void SettingsUI::OnClickVibroButton() {
  if (IAudioCues* c = cues_.get()) c->PlayClickSound();
  SetActiveVibroButton(!vibroButtonActive);
}

void SettingsUI::UpdateLanguageToggles() {
  const LocaleService* l = locale_.get();
  if (!l || l->CurrentLanguage().empty()) return;
  const std::string& name = l->CurrentLanguage();
  // With a language other than these two set, both toggles stay as they were.
  if (name != "English" && name != "Russian") return;
  const bool english = name == "English";
  // Quietly: showing the language is not choosing it.
  if (Toggle* t = _enLangToggle.get()) t->SetIsOnWithoutNotify(english);
  if (Toggle* t = _ruLangToggle.get()) t->SetIsOnWithoutNotify(!english);
}

void SettingsUI::OnEnLangToggleValueChanged(bool on) {
  // The toggle being turned off reports a change too, and that must not pick a language.
  if (!on) return;
  if (LocaleService* l = locale_.get()) l->SetLanguage("English");
}

void SettingsUI::OnRuLangToggleValueChanged(bool on) {
  if (!on) return;
  if (LocaleService* l = locale_.get()) l->SetLanguage("Russian");
}

bool SettingsUI::OpenPrivacyPolicyLink() {
  const std::string url = _privacy ? _privacy->PrivacyPolicyUrl : "";
  if (url.empty()) {
    Log::Error("settings: no privacy-policy address is set (config PrivacySettings)");
    return false;
  }
  DeviceServices* d = device_.get();
  if (!d) {
    Log::Error("settings: no device service to open the privacy policy with");
    return false;
  }
  return d->OpenUrl(url);
}

void SettingsUI::SetSettingsButtonInteractable(bool interactable) {
  if (Button* b = settingsButton.get()) b->SetInteractable(interactable);
}

void SettingsUI::SetSettingsPanelActive(bool active) {
  if (settingsPanel) settingsPanel->SetActive(active);
  if (active) UpdateLanguageToggles();
}

bool SettingsUI::IsSettingsPanelActive() const { return settingsPanel && settingsPanel->activeSelf(); }

void SettingsUI::ShowButtonSmoothly(float time, float alpha) {
  SetSettingsButtonInteractable(true);
  // An earlier fade has to stop first, or both would change the same alpha.
  StopRoutine(fade_);
  // Here alpha is the amount added over the whole fade, turned into a rate per second: 1 over 0.5
  // s gives 2. The check on time avoids a division by zero, and Fade's loop does not run for such
  // a time.
  fade_ = StartRoutine(Fade(time, time > 0 ? alpha / time : 0.0f));
}

void SettingsUI::HideButtonSmoothly(float time) {
  SetSettingsButtonInteractable(false);
  const float alpha = settingsButtonImage ? settingsButtonImage->color.a : 0.0f;
  StopRoutine(fade_);
  // The rate takes the present alpha down to zero in the given time: 0.8 over 0.4 s gives -2 per
  // second.
  fade_ = StartRoutine(Fade(time, time > 0 ? -alpha / time : 0.0f));
}

Routine SettingsUI::Fade(float time, float step) {
  for (float remaining = time; remaining > 0;) {
    const float dt = Time::deltaTime();
    // Frame times seldom add up to exactly the fade time, so the last step can overshoot; the
    // clamp keeps alpha within 0 to 1. The image is fetched again after each wait because it may
    // be gone by then.
    if (Image* image = settingsButtonImage.get()) image->color.a = std::clamp(image->color.a + step * dt, 0.0f, 1.0f);
    remaining -= dt;
    co_await NextFrame{};
  }
}

}  // namespace kf
