#include "services/AdsComp.h"

#include "core/ILevelRun.h"
#include "core/ITimeControl.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/Objects.h"
#include "platform/services/DeviceServices.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "services/IAnalytics.h"
#include "ui/MainThreadDispatcher.h"

namespace kf {

KF_REGISTER_COMPONENT(AdsComp);

AdsComp* AdsComp::Instance = nullptr;

namespace {
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";

// Hands an effect to the main thread; it runs on the Instance of that moment.
// Callable from any thread: it touches nothing but the dispatcher's queue.
template <class F>
void OnMainThread(F effect) {
  MainThreadDispatcher::Enqueue([effect] {
    if (AdsComp* ads = AdsComp::Instance) effect(*ads);
  });
}
}  // namespace

void AdsComp::Describe(FieldVisitor& f) { f("_appKey", _appKey); }

void AdsComp::Awake() {
  if (!SingletonPersistent(Instance, this)) return;
  ServiceLocator& s = Services();
  mediation_ = s.Ref<AdMediation>();
  analytics_ = s.Ref<IAnalytics>();
  run_ = s.Ref<ILevelRun>();
  device_ = s.Ref<DeviceServices>();
  timeControl_ = s.Ref<ITimeControl>();
  options_ = s.Ref<EngineOptions>();
}

void AdsComp::Start() {
  if (Instance != this) return;
  AdMediation* m = mediation_.get();
  if (!m) {
    Log::Error("AdsComp: no ad-mediation service; no advertisement can be shown");
    return;
  }
  if (const EngineOptions* o = options_.get(); o && o->dev) {
    m->SetTestMode(true);
    m->SetLogLevel(AdLogLevel::Debug);
  }
  Listen(true);
  // The initialisation's result is not needed: readiness is asked before every show.
  m->Initialize(_appKey, AdType::Interstitial | AdType::RewardedVideo);
}

void AdsComp::OnDestroy() {
  if (Instance != this) return;
  Listen(false);
  SingletonClear(Instance, this);
}

void AdsComp::Listen(bool on) {
  AdMediation* m = mediation_.get();
  if (!m || listening_ == on) return;
  // Clearing waits for a callback in flight, so none reaches this object once it is gone.
  m->SetInitListener(on ? this : nullptr);
  m->SetInterstitialListener(on ? this : nullptr);
  m->SetRewardedVideoListener(on ? this : nullptr);
  listening_ = on;
}

// ---- remove-ads and the connection ----

bool AdsComp::RemoveAdsPurchased() const {
  const std::string v = Prefs::GetString(RemoveAdsKey, "False");
  return v == "True" || v == "true";
}

void AdsComp::SetRemoveAdsPurchased(bool purchased) {
  Prefs::SetString(RemoveAdsKey, purchased ? "True" : "False");
  Prefs::Save();
}

bool AdsComp::HaveConnection() const {
  const DeviceServices* d = device_.get();
  return d && d->NetworkReachability() != Reachability::NotReachable;
}

// ---- IAdvertising ----

bool AdsComp::InterstitialAvailable() const {
  const ILevelRun* run = run_.get();
  return !RemoveAdsPurchased() && run && run->StageIndex() > 1;
}

bool AdsComp::IsInterstitialAdReady(const std::string& placement, bool sendAnalytics) {
  if (!InterstitialAvailable()) return false;
  AdMediation* m = mediation_.get();
  const bool loaded = m && m->IsLoaded(AdType::Interstitial);
  if (sendAnalytics)
    if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsAvailable(kInterstitial, placement, loaded, HaveConnection());
  return loaded;
}

void AdsComp::ShowInterstitialAd(const std::string& placement) {
  if (!IsInterstitialAdReady(placement, false)) return;
  placement_ = placement;
  if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsStarted(kInterstitial, placement, HaveConnection());
  interstitialShowing_ = true;
  mediation_->Show(AdType::Interstitial, placement);
}

bool AdsComp::IsRewardedAdReady(const std::string& placement, bool sendAnalytics) {
  AdMediation* m = mediation_.get();
  const bool loaded = m && m->IsLoaded(AdType::RewardedVideo);
  if (sendAnalytics)
    if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsAvailable(kRewarded, placement, loaded, HaveConnection());
  return loaded;
}

void AdsComp::ShowRewardedAd(const std::string& placement, Action rewardAction, Action dismissAction) {
  if (!IsRewardedAdReady(placement, false)) return;
  rewardAction_ = std::move(rewardAction);
  dismissAction_ = std::move(dismissAction);
  placement_ = placement;
  if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsStarted(kRewarded, placement, HaveConnection());
  rewardedShowing_ = true;
  mediation_->Show(AdType::RewardedVideo, placement);
}

void AdsComp::ShowBanner() {
  if (AdMediation* m = mediation_.get()) m->Show(AdType::Banner, "");
  if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsWatch("banner", std::nullopt, "watched", std::nullopt);
}

void AdsComp::HideBanner() {
  if (AdMediation* m = mediation_.get()) m->HideBanner();
}

// ---- the service's callbacks: queued only ----

void AdsComp::OnInitializationFinished(const std::vector<std::string>&) {}
void AdsComp::OnInterstitialFailedToLoad() {
  OnMainThread([](AdsComp& a) { a.InterstitialFailed(true); });
}
void AdsComp::OnInterstitialShowFailed() {
  OnMainThread([](AdsComp& a) { a.InterstitialFailed(false); });
}
void AdsComp::OnInterstitialShown() {
  OnMainThread([](AdsComp& a) { a.interstitialResult_ = "watched"; });
}
void AdsComp::OnInterstitialClicked() {
  OnMainThread([](AdsComp& a) { a.interstitialResult_ = "clicked"; });
}
void AdsComp::OnInterstitialClosed() {
  OnMainThread([](AdsComp& a) { a.InterstitialClosed(); });
}
void AdsComp::OnRewardedVideoFailedToLoad() {
  OnMainThread([](AdsComp& a) { a.RewardedFailed(true); });
}
void AdsComp::OnRewardedVideoShowFailed() {
  OnMainThread([](AdsComp& a) { a.RewardedFailed(false); });
}
void AdsComp::OnRewardedVideoShown() {
  OnMainThread([](AdsComp& a) { a.rewardedResult_ = "watched"; });
}
void AdsComp::OnRewardedVideoFinished(double, const std::string&) {
  OnMainThread([](AdsComp& a) { a.RewardedFinished(); });
}
void AdsComp::OnRewardedVideoClosed(bool) {
  OnMainThread([](AdsComp& a) { a.RewardedClosed(); });
}
void AdsComp::OnRewardedVideoClicked() {
  OnMainThread([](AdsComp& a) { a.rewardedResult_ = "clicked"; });
}

// ---- the effects (main thread) ----

void AdsComp::RestoreTimeScale() {
  if (ITimeControl* t = timeControl_.get()) {
    t->ApplyTimeScale(ITimeControl::TimeNormal);
  } else {
    Time::SetTimeScale(ITimeControl::TimeNormal);
    Time::SetFixedDeltaTime(ITimeControl::PhysicsStepAtNormalSpeed);
  }
}

void AdsComp::InterstitialFailed(bool loading) {
  // The service reloads on its own: a load failure while nothing was asked
  // for must not reset the time scale in the middle of play.
  if (loading && !interstitialShowing_) return;
  interstitialShowing_ = false;
  RestoreTimeScale();
}

void AdsComp::InterstitialClosed() {
  interstitialShowing_ = false;
  RestoreTimeScale();
  if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsWatch(kInterstitial, placement_, interstitialResult_, HaveConnection());
}

void AdsComp::RewardedFailed(bool loading) {
  // Only a video that was asked for and could not be loaded or shown pays: a
  // reload failing after the video closed (or during play) changes nothing,
  // or it would turn a video closed early into a reward.
  if (!rewardedShowing_) {
    if (!loading) Log::Info("AdsComp: a rewarded video failed to show while none was asked for");
    return;
  }
  rewardedShowing_ = false;
  RestoreTimeScale();
  needReward_ = true;
  StartRewardStep();
}

void AdsComp::RewardedFinished() {
  RestoreTimeScale();
  needReward_ = true;
  rewardedResult_ = "watched";
}

void AdsComp::RewardedClosed() {
  rewardedShowing_ = false;
  RestoreTimeScale();
  StartRewardStep();
  if (IAnalytics* a = analytics_.get()) a->ReportVideoAdsWatch(kRewarded, placement_, rewardedResult_, HaveConnection());
}

void AdsComp::StartRewardStep() { StartRoutine(RewardOrDismiss()); }

Routine AdsComp::RewardOrDismiss() {
  co_await WaitSeconds{RewardDelay};
  // Taken out before it runs: the action closes the waiting panel, which clears
  // both actions, and may even ask for the next advertisement.
  Action action = needReward_ ? std::move(rewardAction_) : std::move(dismissAction_);
  needReward_ = false;
  rewardAction_ = nullptr;
  dismissAction_ = nullptr;
  if (action) action();
}

}  // namespace kf
