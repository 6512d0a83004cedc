#pragma once
// The privacy-consent window: the player accepts the privacy terms once (stored
// as "gdpr_accepted" = 1), and may open the privacy policy in the browser
// first. With `showUntilAccepted` the window shows itself whenever its scene
// starts until the terms are accepted. Nothing else in the game reads the
// acceptance.
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "services/PrivacySettings.h"

namespace kf {

class Button;
class DeviceServices;
class IAudioCues;

class GDPR final : public Component {
 public:
  static constexpr const char* GDPRAcceptedKey = "gdpr_accepted";

  Ref<GameObject> gdprWindow;
  Ref<Button> acceptButton;
  Ref<Button> privacyButton;
  AssetRef<PrivacySettings> _privacy;
  bool showUntilAccepted = true;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  bool IsGDPRAccepted() const;
  void SetGDPRAccepted(bool accepted);
  void SetActiveWindow(bool state);
  bool windowShown() const { return gdprWindow && gdprWindow->activeSelf(); }
  void OnClickAcceptButton();
  void AcceptGDPR();
  // False when no address is set or the device refused or failed to open it.
  bool OpenPrivacyPolicyLink();

 private:
  void OnPrivacyClicked() { OpenPrivacyPolicyLink(); }
  ServiceRef<IAudioCues> audio_;
  ServiceRef<DeviceServices> device_;
};

}  // namespace kf
