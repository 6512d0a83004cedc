#pragma once
// The full-screen waiting panel through which the game asks for every
// rewarded advertisement: the caller gives a placement, a reward action and a
// dismiss action. The panel opens; if a video is ready it is shown and game
// time stands still until the video ends (the reward or dismiss action closes
// the panel); if none is ready the panel closes at once and neither action
// runs, and a short notice tells the player no video is there right now (so a
// tap on a rewarded button is never met by nothing; the button stays as it
// was, to be tried again). The panel's close button gives up: nothing is granted. It also passes
// the stage-complete interstitial on. Kept across scene loads; a second one
// destroys its own object.
//
// What must stay true: closing the panel, by any path, clears both pending
// actions on the advertising and empties the placement, so a video that
// closes after the panel was closed runs nothing.
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "services/IAdPanel.h"

namespace kf {

class Button;
class IAdvertising;

class AdLoadingPanel final : public Component, public IAdPanel {
 public:
  using Action = std::function<void()>;
  static AdLoadingPanel* Instance;

  Ref<Button> CloseAdButton;
  Ref<GameObject> panel;
  // "No video right now": shown for NoticeSeconds of real time when a request
  // finds nothing to show (game time may stand still on the failure panel).
  Ref<GameObject> noVideoNotice;
  static constexpr float NoticeSeconds = 2.5f;
  // Set by the caller before opening; emptied whenever the panel closes.
  std::string Placement;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void SetActive(bool active, Action rewardAction, Action dismissAction);
  void ShowInterstitialAd(const std::string& placement);
  bool shown() const { return panel && panel->activeSelf(); }
  bool noticeShown() const { return noVideoNotice && noVideoNotice->activeSelf(); }

  // IAdPanel
  void ShowRewarded(const std::string& placement, std::function<void()> reward,
                    std::function<void()> dismiss) override;
  void ShowInterstitial(const std::string& placement) override { ShowInterstitialAd(placement); }
  void HidePanel() override;
  bool PanelShown() const override { return panel && panel->activeSelf(); }

 private:
  void Close();
  void OnCloseClicked() { HidePanel(); }
  void ShowNoVideoNotice();

  Action rewardAction_;
  Action dismissAction_;
  ServiceRef<IAdvertising> ads_;
  float noticeLeft_ = 0.0f;
};

}  // namespace kf
