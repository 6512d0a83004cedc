#pragma once
// The game's advertising: interstitials between stages and rewarded videos
// that pay with a reward action, driving the ad-mediation service. The
// waiting panel (IAdPanel) is the way the rest of the game asks for one; this
// is what the panel, and the screens that check readiness, talk to.
//
// What must stay true: remove-ads suppresses interstitials only; a readiness
// check reports "video_ads_available" only when asked to; of the two pending
// actions at most one runs, once, 0.3 s of game time after the video ends.
#include <functional>
#include <string>

namespace kf {

class IAdvertising {
 public:
  using Action = std::function<void()>;

  virtual const Action& RewardAction() const = 0;
  virtual void SetRewardAction(Action action) = 0;
  virtual const Action& DismissAction() const = 0;
  virtual void SetDismissAction(Action action) = 0;
  // The stored remove-ads flag ("RemoveAds"): once set, no interstitial shows.
  virtual bool RemoveAdsPurchased() const = 0;
  virtual void SetRemoveAdsPurchased(bool purchased) = 0;
  // Interstitials may show: remove-ads was not bought and the stage number is above 1.
  virtual bool InterstitialAvailable() const = 0;
  virtual void ShowInterstitialAd(const std::string& placement) = 0;
  virtual bool IsInterstitialAdReady(const std::string& placement, bool sendAnalytics) = 0;
  // Does nothing when no rewarded video is ready.
  virtual void ShowRewardedAd(const std::string& placement, Action rewardAction, Action dismissAction) = 0;
  virtual bool IsRewardedAdReady(const std::string& placement, bool sendAnalytics) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

 protected:
  ~IAdvertising() = default;
};

}  // namespace kf
