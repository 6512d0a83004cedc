#pragma once
// The game's advertising over the ad-mediation service: it asks whether an
// advertisement is loaded, shows it, reports the advertising analytics events,
// and, when a rewarded video ends, runs the reward or the dismiss action.
// Kept across scene loads; a second one destroys its own object.
//
// Threads: the service calls the listener methods below on its own thread.
// They touch nothing: each only queues its effect on the main-thread
// dispatcher, which runs it in the next frame's update on whichever AdsComp is
// the Instance then. Every field is read and written on the main thread only.
//
// What must stay true: 0.3 s of game time after a rewarded video closes (or
// fails to show) exactly one of the pending actions runs, the reward only when
// the video was watched to the end or could not be shown; a load failure that
// arrives while no advertisement was asked for changes nothing.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/services/AdMediation.h"
#include "platform/time/Routine.h"
#include "services/IAdvertising.h"

namespace kf {

class DeviceServices;
struct EngineOptions;
class IAnalytics;
class ILevelRun;
class ITimeControl;

class AdsComp final : public Component,
                      public IAdvertising,
                      public AdInitListener,
                      public InterstitialListener,
                      public RewardedVideoListener {
 public:
  static AdsComp* Instance;
  static constexpr const char* RemoveAdsKey = "RemoveAds";
  static constexpr float RewardDelay = 0.3f;

  // The application key of the mediation service: a setting of the scene object.
  std::string _appKey;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool RemoveAdsPurchased() const override;
  void SetRemoveAdsPurchased(bool purchased) override;
  bool HaveConnection() const;

  // IAdvertising
  const Action& RewardAction() const override { return rewardAction_; }
  void SetRewardAction(Action action) override { rewardAction_ = std::move(action); }
  const Action& DismissAction() const override { return dismissAction_; }
  void SetDismissAction(Action action) override { dismissAction_ = std::move(action); }
  bool InterstitialAvailable() const override;
  void ShowInterstitialAd(const std::string& placement) override;
  bool IsInterstitialAdReady(const std::string& placement, bool sendAnalytics) override;
  void ShowRewardedAd(const std::string& placement, Action rewardAction, Action dismissAction) override;
  bool IsRewardedAdReady(const std::string& placement, bool sendAnalytics) override;
  void ShowBanner() override;
  void HideBanner() override;

  // What the last callbacks left (tests, diagnostics).
  bool NeedReward() const { return needReward_; }
  const std::string& interstitialResult() const { return interstitialResult_; }
  const std::string& rewardedResult() const { return rewardedResult_; }
  const std::string& placement() const { return placement_; }

  // The service's callbacks (its thread): they only queue.
  void OnInitializationFinished(const std::vector<std::string>& errors) override;
  void OnInterstitialLoaded(bool) override {}
  void OnInterstitialFailedToLoad() override;
  void OnInterstitialShowFailed() override;
  void OnInterstitialShown() override;
  void OnInterstitialClosed() override;
  void OnInterstitialClicked() override;
  void OnInterstitialExpired() override {}
  void OnRewardedVideoLoaded(bool) override {}
  void OnRewardedVideoFailedToLoad() override;
  void OnRewardedVideoShowFailed() override;
  void OnRewardedVideoShown() override;
  void OnRewardedVideoFinished(double amount, const std::string& currency) override;
  void OnRewardedVideoClosed(bool finished) override;
  void OnRewardedVideoClicked() override;
  void OnRewardedVideoExpired() override {}

 private:
  // The effects, on the main thread.
  void InterstitialFailed(bool loading);
  void InterstitialClosed();
  void RewardedFailed(bool loading);
  void RewardedFinished();
  void RewardedClosed();
  void StartRewardStep();
  Routine RewardOrDismiss();
  void RestoreTimeScale();
  void Listen(bool on);

  Action rewardAction_;
  Action dismissAction_;
  std::string interstitialResult_;
  std::string rewardedResult_;
  std::string placement_;
  bool needReward_ = false;
  // A show was asked for and has not closed or failed yet.
  bool interstitialShowing_ = false;
  bool rewardedShowing_ = false;
  bool listening_ = false;

  ServiceRef<AdMediation> mediation_;
  ServiceRef<IAnalytics> analytics_;
  ServiceRef<ILevelRun> run_;
  ServiceRef<DeviceServices> device_;
  ServiceRef<ITimeControl> timeControl_;
  ServiceRef<EngineOptions> options_;
};

}  // namespace kf
