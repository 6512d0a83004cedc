/*
 * Keeps one loaded flag each for interstitials and rewarded videos, shows at most one full-screen
 * view at a time, and reports each step to the listeners through a queue. Initialize leads to
 * LoadAll, which fills the flags; Show spends a flag and creates the view; the view's reports end
 * in Finish, which loads again. A callback travels from Deliver through Post to the worker loop
 * and Call, first in, first out. Flags, view and counters have no lock and belong to the main
 * thread, while the queue and the listener pointers have a mutex each.
 */
#include "platform/services/LocalAdMediation.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Files.h"

namespace kf {

// Matches the whole text, case included. On false `out` keeps its old value, so a caller's default
// survives.
bool ParseAdOutcome(const std::string& text, AdOutcome& out) {
  if (text == "fill") out = AdOutcome::Fill;
  else if (text == "no-fill") out = AdOutcome::NoFill;
  else if (text == "show-fail") out = AdOutcome::ShowFailure;
  else if (text == "click") out = AdOutcome::Click;
  else return false;
  return true;
}

LocalAdMediation::LocalAdMediation(LocalAdSettings settings) : settings_(std::move(settings)) {
  // Started in the body, when every member is constructed, because the thread takes the queue lock
  // at once.
  thread_ = std::thread([this] { ServiceThread(); });
}

LocalAdMediation::~LocalAdMediation() {
  if (AdView* v = view_.get()) {
    // Unbound first, so that the view's destruction is not reported to a host that is itself going
    // away.
    v->Unbind();
    Destroy(&v->gameObject());
  }
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    // Set under the queue lock: otherwise the change could fall between the worker's check and its
    // sleep, and the join would wait forever.
    stop_ = true;
  }
  wake_.notify_all();
  // The worker empties its queue before it ends, so callbacks already posted still go out during
  // this join. Listeners that are still registered must be alive until then.
  thread_.join();
}

// ---- listeners ----

void LocalAdMediation::SetInitListener(AdInitListener* listener) {
  std::lock_guard<std::mutex> lock(listenerLock_);
  initListener_ = listener;
}
void LocalAdMediation::SetInterstitialListener(InterstitialListener* listener) {
  std::lock_guard<std::mutex> lock(listenerLock_);
  interstitialListener_ = listener;
}
void LocalAdMediation::SetRewardedVideoListener(RewardedVideoListener* listener) {
  std::lock_guard<std::mutex> lock(listenerLock_);
  rewardedListener_ = listener;
}

// ---- the game's calls (main thread) ----

void LocalAdMediation::Initialize(const std::string& appKey, unsigned adTypes) {
  if (initialized_) {
    Log::Warning("ads: the mediation service is already initialised");
    return;
  }
  initialized_ = true;
  adTypes_ = adTypes;
  // The key is a setting and is never written to the log.
  if (appKey.empty()) Log::Info("ads: no application key set; the local service shows test advertisements only");
  if (logLevel_ != AdLogLevel::None)
    Log::Debug("ads: initialised", testMode_ ? " in test mode" : "", ", outcome ", static_cast<int>(settings_.outcome));
  // Posted ahead of LoadAll, so the listeners hear of the initialisation before the first load
  // results.
  Deliver(AdCallback::InitializationFinished);
  LoadAll();
}

bool LocalAdMediation::IsLoaded(AdType type) const {
  // `adTypes_` is a bit mask; a type left out of Initialize counts as not loaded, whatever its
  // flag says.
  if (!initialized_ || !(adTypes_ & static_cast<unsigned>(type))) return false;
  switch (type) {
    case AdType::Interstitial: return interstitialLoaded_;
    case AdType::RewardedVideo: return rewardedLoaded_;
    case AdType::Banner: return settings_.outcome != AdOutcome::NoFill;
  }
  return false;
}

// Counts only shows that got as far as a view; refused ones and banners add nothing.
int LocalAdMediation::shows(AdType type) const {
  return type == AdType::RewardedVideo ? rewardedShows_ : type == AdType::Interstitial ? interstitialShows_ : 0;
}

bool LocalAdMediation::Show(AdType type, const std::string& placement) {
  if (type == AdType::Banner) {
    // A banner has no view and posts no callback here: showing it only sets a flag, and fails
    // before Initialize.
    bannerShown_ = initialized_;
    return bannerShown_;
  }
  const bool rewarded = type == AdType::RewardedVideo;
  const AdCallback failed = rewarded ? AdCallback::RewardedShowFailed : AdCallback::InterstitialShowFailed;
  if (!initialized_) {
    Log::Error("ads: an advertisement was asked for before the service was initialised");
    Deliver(failed);
    return false;
  }
  if (view_) {
    Log::Warning("ads: an advertisement is already showing; \"", placement, "\" is not shown");
    Deliver(failed);
    return false;
  }
  bool& loaded = rewarded ? rewardedLoaded_ : interstitialLoaded_;
  // A simulated failure leaves the flag set, so the same advertisement can still be shown once the
  // outcome changes.
  if (!loaded || settings_.outcome == AdOutcome::ShowFailure) {
    Log::Info("ads: the ", rewarded ? "rewarded video" : "interstitial", " for \"", placement, "\" failed to show");
    Deliver(failed);
    return false;
  }
  auto t = AssetDatabase::Load<Template>(settings_.viewTemplate);
  GameObject* go = t ? Instantiate(*t) : nullptr;
  AdView* view = go ? go->GetComponent<AdView>() : nullptr;
  if (!view) {
    Log::Error("ads: the advertisement view \"", settings_.viewTemplate, "\" is missing or has no AdView");
    if (go) Destroy(go);
    Deliver(failed);
    return false;
  }
  // An advertisement stays up over a scene change, as a phone's does over the app.
  DontDestroyOnLoad(go);
  // Spent only now that the view exists; the failures above return with the flag untouched.
  loaded = false;
  placement_ = placement;
  showingType_ = type;
  // Cleared for each show, or a video closed early would report the reward earned by the one
  // before it.
  rewardEarned_ = false;
  ++(rewarded ? rewardedShows_ : interstitialShows_);
  // Must be set before Begin and the simulated click, since reports from any view other than
  // `view_` are ignored.
  view_ = Ref<AdView>(view);
  // Queued before Begin, so that whatever the view reports afterwards reaches the listener after
  // the shown callback.
  Deliver(rewarded ? AdCallback::RewardedShown : AdCallback::InterstitialShown);
  view->Begin(this, type, settings_.countdownSeconds);
  if (settings_.outcome == AdOutcome::Click) AdViewClicked(*view);
  return true;
}

void LocalAdMediation::HideBanner() { bannerShown_ = false; }

void LocalAdMediation::LogEvent(const std::string& name, const EventParams& params) {
  // Kept in memory whatever happens next: the log level governs only the debug line, and a failed
  // file write is not passed on.
  logged_.push_back({name, params});
  if (logLevel_ != AdLogLevel::None) Log::Debug("ads: event log ", EventJsonLine(name, params));
  if (!settings_.eventLogFile.empty() && !DataFolder::Path().empty())
    AppendLines(DataFolder::File(settings_.eventLogFile), {EventJsonLine(name, params)});
}

void LocalAdMediation::SetOutcome(AdOutcome outcome) {
  settings_.outcome = outcome;
  if (!initialized_) return;
  if (outcome == AdOutcome::NoFill) {
    // What was loaded goes away; nothing loads again until the fill returns.
    if (interstitialLoaded_) Deliver(AdCallback::InterstitialExpired);
    // LoadAll below then finds both flags clear and posts a failed load for each requested type.
    // With both types requested and only the rewarded video loaded, the listeners hear
    // RewardedExpired, InterstitialFailedToLoad, RewardedFailedToLoad.
    if (rewardedLoaded_) Deliver(AdCallback::RewardedExpired);
    interstitialLoaded_ = rewardedLoaded_ = false;
  }
  LoadAll();
}

// Touches only requested types that are not loaded, so a repeated call does not announce the same
// advertisement twice. Without fill the flags stay clear, and each call reports the failure again.
void LocalAdMediation::LoadAll() {
  if (!initialized_) return;
  const bool fill = settings_.outcome != AdOutcome::NoFill;
  if (adTypes_ & static_cast<unsigned>(AdType::Interstitial) && !interstitialLoaded_) {
    interstitialLoaded_ = fill;
    Deliver(fill ? AdCallback::InterstitialLoaded : AdCallback::InterstitialFailedToLoad);
  }
  if (adTypes_ & static_cast<unsigned>(AdType::RewardedVideo) && !rewardedLoaded_) {
    rewardedLoaded_ = fill;
    Deliver(fill ? AdCallback::RewardedLoaded : AdCallback::RewardedFailedToLoad);
  }
}

// ---- the view's reports (main thread) ----

void LocalAdMediation::AdViewCountdownDone(AdView& view) {
  // An interstitial's countdown earns nothing, so it posts no callback.
  if (view_.get() != &view || showingType_ != AdType::RewardedVideo) return;
  rewardEarned_ = true;
  Deliver(AdCallback::RewardedFinished);
}

void LocalAdMediation::AdViewClicked(AdView& view) {
  if (view_.get() != &view) return;
  Deliver(showingType_ == AdType::RewardedVideo ? AdCallback::RewardedClicked : AdCallback::InterstitialClicked);
}

void LocalAdMediation::AdViewClosed(AdView& view) {
  if (view_.get() == &view) Finish(true);
}

void LocalAdMediation::AdViewLost(AdView& view) {
  if (view_.get() == &view) Finish(false);
}

void LocalAdMediation::Finish(bool destroyView) {
  GameObject* go = view_ ? &view_->gameObject() : nullptr;
  // Cleared before Destroy, so that a late report from the dying view no longer matches and cannot
  // finish the same show twice.
  view_ = Ref<AdView>();
  if (destroyView && go) Destroy(go);
  // The reward flag, not the way the view ended, decides the argument: a video lost after its
  // countdown still closes as finished.
  if (showingType_ == AdType::RewardedVideo) Deliver(AdCallback::RewardedClosed, rewardEarned_);
  else Deliver(AdCallback::InterstitialClosed);
  // The next advertisement loads at once.
  LoadAll();
}

// ---- the service thread ----

void LocalAdMediation::FireOnServiceThread(AdCallback callback) {
  // Bypasses the main-thread state: no loaded flag changes, and a RewardedClosed fired here always
  // says not finished.
  Post([this, callback] { Call(callback, false); });
}

void LocalAdMediation::Deliver(AdCallback callback, bool finished) {
  // `finished` is copied into the job, so the worker never reads `rewardEarned_`, which the main
  // thread may already have reset.
  Post([this, callback, finished] { Call(callback, finished); });
  if (settings_.waitForCallbacks) WaitForServiceThread();
}

void LocalAdMediation::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void LocalAdMediation::WaitForServiceThread() {
  if (std::this_thread::get_id() == thread_.get_id()) return;  // a listener waiting on itself
  std::unique_lock<std::mutex> lock(queueLock_);
  // An empty queue is not enough: the worker removes a job before running it, and `busy_` covers
  // that last call.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void LocalAdMediation::ServiceThread() {
  std::unique_lock<std::mutex> lock(queueLock_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) break;  // stopping, and everything posted was delivered
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Released while the job runs, so the main thread can go on posting, and a listener that posts
    // from its callback does not block on this lock.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

// The lock is held during the listener's call and is not recursive, so a listener must not set or
// clear listeners from inside a callback. A callback with no listener registered is dropped.
void LocalAdMediation::Call(AdCallback callback, bool finished) {
  std::lock_guard<std::mutex> lock(listenerLock_);
  InterstitialListener* i = interstitialListener_;
  RewardedVideoListener* r = rewardedListener_;
  switch (callback) {
    case AdCallback::InitializationFinished:
      if (initListener_) initListener_->OnInitializationFinished({});
      break;
    case AdCallback::InterstitialLoaded: if (i) i->OnInterstitialLoaded(false); break;
    case AdCallback::InterstitialFailedToLoad: if (i) i->OnInterstitialFailedToLoad(); break;
    case AdCallback::InterstitialShowFailed: if (i) i->OnInterstitialShowFailed(); break;
    case AdCallback::InterstitialShown: if (i) i->OnInterstitialShown(); break;
    case AdCallback::InterstitialClosed: if (i) i->OnInterstitialClosed(); break;
    case AdCallback::InterstitialClicked: if (i) i->OnInterstitialClicked(); break;
    case AdCallback::InterstitialExpired: if (i) i->OnInterstitialExpired(); break;
    case AdCallback::RewardedLoaded: if (r) r->OnRewardedVideoLoaded(false); break;
    case AdCallback::RewardedFailedToLoad: if (r) r->OnRewardedVideoFailedToLoad(); break;
    case AdCallback::RewardedShowFailed: if (r) r->OnRewardedVideoShowFailed(); break;
    case AdCallback::RewardedShown: if (r) r->OnRewardedVideoShown(); break;
    case AdCallback::RewardedFinished: if (r) r->OnRewardedVideoFinished(1.0, "reward"); break;
    case AdCallback::RewardedClosed: if (r) r->OnRewardedVideoClosed(finished); break;
    case AdCallback::RewardedClicked: if (r) r->OnRewardedVideoClicked(); break;
    case AdCallback::RewardedExpired: if (r) r->OnRewardedVideoExpired(); break;
  }
}

}  // namespace kf
