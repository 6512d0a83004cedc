/*
 * Connects the consent window's buttons to a flag kept in Prefs. Awake wires the buttons and
 * decides the window's visibility from that flag; accepting stores the flag and then hides the
 * window. The policy link takes its address from the settings and opens through the device
 * service.
 */
#include "services/GDPR.h"

#include "audio/IAudioCues.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/services/DeviceServices.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"

namespace kf {

KF_REGISTER_COMPONENT(GDPR);

void GDPR::Describe(FieldVisitor& f) {
  f("gdprWindow", gdprWindow);
  f("acceptButton", acceptButton);
  f("privacyButton", privacyButton);
  f("_privacy", _privacy);
  f("showUntilAccepted", showUntilAccepted);
}

void GDPR::Awake() {
  audio_ = Services().Ref<IAudioCues>();
  device_ = Services().Ref<DeviceServices>();
  // An asset assigned in the scene wins; the default may still be null, which
  // OpenPrivacyPolicyLink handles as an empty address.
  if (!_privacy) _privacy = AssetRef<PrivacySettings>(PrivacySettings::Default());
  if (acceptButton) acceptButton->onClick.Add(this, &GDPR::OnClickAcceptButton);
  if (privacyButton) privacyButton->onClick.Add(this, &GDPR::OnPrivacyClicked);
  // Sets the state both ways, so an accepted flag also hides a window the scene left active.
  if (showUntilAccepted) SetActiveWindow(!IsGDPRAccepted());
}

void GDPR::OnDestroy() {
  // The buttons' events hold this object as receiver and must not call it after destruction.
  if (acceptButton) acceptButton->onClick.RemoveReceiver(this);
  if (privacyButton) privacyButton->onClick.RemoveReceiver(this);
}

// A missing key reads as 0, not accepted.
bool GDPR::IsGDPRAccepted() const { return Prefs::GetInt(GDPRAcceptedKey, 0) != 0; }

void GDPR::SetGDPRAccepted(bool accepted) {
  Prefs::SetInt(GDPRAcceptedKey, accepted ? 1 : 0);
  Prefs::Save();
}

void GDPR::SetActiveWindow(bool state) {
  if (gdprWindow) gdprWindow->SetActive(state);
}

void GDPR::OnClickAcceptButton() {
  if (IAudioCues* a = audio_.get()) a->PlayClickSound();
  AcceptGDPR();
  SetActiveWindow(false);
}

void GDPR::AcceptGDPR() {
  if (!IsGDPRAccepted()) SetGDPRAccepted(true);
}

bool GDPR::OpenPrivacyPolicyLink() {
  const std::string url = _privacy ? _privacy->PrivacyPolicyUrl : "";
  if (url.empty()) {
    Log::Error("GDPR: no privacy-policy address is set (config PrivacySettings)");
    return false;
  }
  DeviceServices* d = device_.get();
  if (!d) {
    Log::Error("GDPR: no device service to open the privacy policy with");
    return false;
  }
  return d->OpenUrl(url);
}

}  // namespace kf
