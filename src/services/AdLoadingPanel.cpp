/*
 * Carries a rewarded request from the caller to the advertising service. ShowRewarded stores the
 * placement and SetActive opens the panel, then either hands both actions to the service and stops
 * game time, or closes again and shows a timed notice. The close button, HidePanel and a failed
 * request all end in Close, which undoes the button's listener, the service's actions and the
 * placement. Update only counts the notice down.
 */
#include "services/AdLoadingPanel.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "services/IAdvertising.h"

namespace kf {

KF_REGISTER_COMPONENT(AdLoadingPanel);

AdLoadingPanel* AdLoadingPanel::Instance = nullptr;

void AdLoadingPanel::Describe(FieldVisitor& f) {
  f("CloseAdButton", CloseAdButton);
  f("panel", panel);
  f("noVideoNotice", noVideoNotice);
}

void AdLoadingPanel::Awake() {
  if (!SingletonPersistent(Instance, this)) return;
  ads_ = Services().Ref<IAdvertising>();
  if (noVideoNotice) noVideoNotice->SetActive(false);
}

void AdLoadingPanel::Update() {
  if (noticeLeft_ <= 0.0f) return;
  // Unscaled time, so the notice runs out even at time scale 0.
  noticeLeft_ -= Time::unscaledDeltaTime();
  if (noticeLeft_ <= 0.0f && noVideoNotice) noVideoNotice->SetActive(false);
}

void AdLoadingPanel::ShowNoVideoNotice() {
  if (!noVideoNotice) return;
  // A second tap while it shows starts its time again rather than stacking notices.
  noVideoNotice->SetActive(true);
  noticeLeft_ = NoticeSeconds;
}

void AdLoadingPanel::OnDestroy() {
  if (CloseAdButton) CloseAdButton->onClick.RemoveReceiver(this);
  SingletonClear(Instance, this);
}

void AdLoadingPanel::ShowRewarded(const std::string& placement, std::function<void()> reward,
                                  std::function<void()> dismiss) {
  // Set before SetActive, which reads Placement for the readiness check and the show.
  Placement = placement;
  SetActive(true, std::move(reward), std::move(dismiss));
}

void AdLoadingPanel::SetActive(bool active, Action rewardAction, Action dismissAction) {
  rewardAction_ = std::move(rewardAction);
  dismissAction_ = std::move(dismissAction);
  if (!active) {
    Close();
    return;
  }
  if (panel) panel->SetActive(true);
  if (CloseAdButton) {
    // Removed first so that opening an already open panel leaves one listener, and one click calls
    // OnCloseClicked once.
    CloseAdButton->onClick.Remove(this, &AdLoadingPanel::OnCloseClicked);
    CloseAdButton->onClick.Add(this, &AdLoadingPanel::OnCloseClicked);
  }
  IAdvertising* ads = ads_.get();
  if (ads && ads->IsRewardedAdReady(Placement, true)) {
    // A notice left from an earlier failed request must not stay up with the video.
    noticeLeft_ = 0.0f;
    if (noVideoNotice) noVideoNotice->SetActive(false);
    ads->ShowRewardedAd(Placement, rewardAction_, dismissAction_);
    // Game time stands still while the video plays; its end sets it going again.
    Time::SetTimeScale(0.0f);
    return;
  }
  // Logged before Close, which empties Placement.
  if (!ads) Log::Error("AdLoadingPanel: no advertising service; \"", Placement, "\" cannot be shown");
  // Nothing to show: the caller's screen stays as it was, nothing runs; the
  // notice says why the tap did nothing.
  rewardAction_ = nullptr;
  dismissAction_ = nullptr;
  Close();
  ShowNoVideoNotice();
}

void AdLoadingPanel::HidePanel() {
  rewardAction_ = nullptr;
  dismissAction_ = nullptr;
  Close();
}

void AdLoadingPanel::Close() {
  if (CloseAdButton) CloseAdButton->onClick.Remove(this, &AdLoadingPanel::OnCloseClicked);
  // The service was handed the actions when the video was shown; if they stayed there, a video
  // ending later would still run one.
  if (IAdvertising* ads = ads_.get()) {
    ads->SetRewardAction(nullptr);
    ads->SetDismissAction(nullptr);
  }
  Placement.clear();
  if (panel) panel->SetActive(false);
}

void AdLoadingPanel::ShowInterstitialAd(const std::string& placement) {
  IAdvertising* ads = ads_.get();
  if (ads && ads->IsInterstitialAdReady(placement, true)) ads->ShowInterstitialAd(placement);
}

}  // namespace kf
