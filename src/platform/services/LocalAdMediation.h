#pragma once
// The ad-mediation service of this build: it "loads" local test
// advertisements and shows them in its own full-screen view (AdView), calling
// its listeners back on its own thread as a phone's mediation service does.
// What happens is chosen by a setting, so that tests and players can try each
// path: every advertisement fills, none fills, showing fails, or the player's
// click is simulated as soon as one shows.
//
// Threads: the game's calls (Initialize, Show, IsLoaded, the view's reports)
// come on the main thread and touch the main-thread state only. Every listener
// callback is posted to the service thread, which calls the listener while
// holding the listener lock, so clearing a listener waits for a call in flight.
// With `waitForCallbacks` (headless runs on the manual clock) the main thread
// waits until the service thread has delivered what it posted: the callbacks
// still come from the service thread, but always before the next frame, so a
// scripted run replays exactly.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdView.h"

namespace kf {

enum class AdOutcome { Fill = 0, NoFill = 1, ShowFailure = 2, Click = 3 };

// Every listener callback, by name (FireOnServiceThread, diagnostics).
enum class AdCallback {
  InitializationFinished,
  InterstitialLoaded,
  InterstitialFailedToLoad,
  InterstitialShowFailed,
  InterstitialShown,
  InterstitialClosed,
  InterstitialClicked,
  InterstitialExpired,
  RewardedLoaded,
  RewardedFailedToLoad,
  RewardedShowFailed,
  RewardedShown,
  RewardedFinished,
  RewardedClosed,
  RewardedClicked,
  RewardedExpired,
};
constexpr int kAdCallbackCount = static_cast<int>(AdCallback::RewardedExpired) + 1;

struct LocalAdSettings {
  AdOutcome outcome = AdOutcome::Fill;
  bool waitForCallbacks = false;
  float countdownSeconds = 5.0f;
  // The template of the full-screen view.
  std::string viewTemplate = "AdView";
  // The event log's JSON lines file in the data folder; empty: kept in memory only.
  std::string eventLogFile;
};

// "fill", "no-fill", "show-fail" or "click"; false for anything else.
bool ParseAdOutcome(const std::string& text, AdOutcome& out);

class LocalAdMediation final : public AdMediation, private AdViewHost {
 public:
  explicit LocalAdMediation(LocalAdSettings settings = {});
  ~LocalAdMediation() override;
  LocalAdMediation(const LocalAdMediation&) = delete;
  LocalAdMediation& operator=(const LocalAdMediation&) = delete;

  void SetTestMode(bool test) override { testMode_ = test; }
  void SetLogLevel(AdLogLevel level) override { logLevel_ = level; }
  void SetInitListener(AdInitListener* listener) override;
  void SetInterstitialListener(InterstitialListener* listener) override;
  void SetRewardedVideoListener(RewardedVideoListener* listener) override;
  void Initialize(const std::string& appKey, unsigned adTypes) override;
  bool IsLoaded(AdType type) const override;
  bool Show(AdType type, const std::string& placement) override;
  void HideBanner() override;
  void LogEvent(const std::string& name, const EventParams& params) override;

  // The outcome of later loads and shows. Switching to no fill empties what is
  // loaded; switching back loads again.
  void SetOutcome(AdOutcome outcome);
  AdOutcome outcome() const { return settings_.outcome; }
  void SetWaitForCallbacks(bool wait) { settings_.waitForCallbacks = wait; }

  // Posts one callback to the service thread without waiting, as the service
  // itself would (diagnostics; the thread-safety test fires thousands).
  void FireOnServiceThread(AdCallback callback);
  // Blocks until every callback posted so far has been delivered.
  void WaitForServiceThread();

  // What the main thread sees (tests, diagnostics).
  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  AdLogLevel logLevel() const { return logLevel_; }
  bool showing() const { return view_.get() != nullptr; }
  AdView* view() const { return view_.get(); }
  bool bannerShown() const { return bannerShown_; }
  const std::string& lastPlacement() const { return placement_; }
  int shows(AdType type) const;
  struct LoggedEvent {
    std::string name;
    EventParams params;
  };
  const std::vector<LoggedEvent>& loggedEvents() const { return logged_; }

 private:
  void AdViewCountdownDone(AdView& view) override;
  void AdViewClicked(AdView& view) override;
  void AdViewClosed(AdView& view) override;
  void AdViewLost(AdView& view) override;

  void Deliver(AdCallback callback, bool finished = false);
  void Post(std::function<void()> job);
  void Call(AdCallback callback, bool finished);  // service thread
  void LoadAll();
  void Finish(bool destroyView);
  void ServiceThread();

  LocalAdSettings settings_;
  // Main-thread state.
  bool testMode_ = false;
  AdLogLevel logLevel_ = AdLogLevel::None;
  bool initialized_ = false;
  unsigned adTypes_ = 0;
  bool interstitialLoaded_ = false;
  bool rewardedLoaded_ = false;
  bool bannerShown_ = false;
  Ref<AdView> view_;
  AdType showingType_ = AdType::Interstitial;
  bool rewardEarned_ = false;
  std::string placement_;
  int interstitialShows_ = 0;
  int rewardedShows_ = 0;
  std::vector<LoggedEvent> logged_;

  // Listeners, read on the service thread under listenerLock_.
  std::mutex listenerLock_;
  AdInitListener* initListener_ = nullptr;
  InterstitialListener* interstitialListener_ = nullptr;
  RewardedVideoListener* rewardedListener_ = nullptr;

  // The service thread's queue.
  std::mutex queueLock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kf
