#pragma once
// The ad-mediation service as the game drives it: initialise with an
// application key for the kinds of advertisement wanted, test mode and log
// level, whether an interstitial or a rewarded video is loaded, show one for a
// placement, hide the banner, and an event log taking a name and parameters.
//
// What must stay true: the listeners are called on the service's own thread,
// never the main thread; a listener only hands work over (the game queues it on
// its main-thread dispatcher). A listener set to null is never called again once
// the setter returns, so its owner may go away right after.
#include <string>
#include <vector>

#include "platform/services/EventParams.h"

namespace kf {

enum class AdType : unsigned { Interstitial = 1u, RewardedVideo = 2u, Banner = 4u };
inline unsigned operator|(AdType a, AdType b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }

enum class AdLogLevel { None = 0, Debug = 1, Verbose = 2 };

class AdInitListener {
 public:
  // `errors` is empty when every requested kind started.
  virtual void OnInitializationFinished(const std::vector<std::string>& errors) = 0;

 protected:
  ~AdInitListener() = default;
};

class InterstitialListener {
 public:
  virtual void OnInterstitialLoaded(bool isPrecache) = 0;
  virtual void OnInterstitialFailedToLoad() = 0;
  virtual void OnInterstitialShowFailed() = 0;
  virtual void OnInterstitialShown() = 0;
  virtual void OnInterstitialClosed() = 0;
  virtual void OnInterstitialClicked() = 0;
  virtual void OnInterstitialExpired() = 0;

 protected:
  ~InterstitialListener() = default;
};

class RewardedVideoListener {
 public:
  virtual void OnRewardedVideoLoaded(bool isPrecache) = 0;
  virtual void OnRewardedVideoFailedToLoad() = 0;
  virtual void OnRewardedVideoShowFailed() = 0;
  virtual void OnRewardedVideoShown() = 0;
  // The reward was earned (watched to the end).
  virtual void OnRewardedVideoFinished(double amount, const std::string& currency) = 0;
  virtual void OnRewardedVideoClosed(bool finished) = 0;
  virtual void OnRewardedVideoClicked() = 0;
  virtual void OnRewardedVideoExpired() = 0;

 protected:
  ~RewardedVideoListener() = default;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void SetTestMode(bool test) = 0;
  virtual void SetLogLevel(AdLogLevel level) = 0;
  virtual void SetInitListener(AdInitListener* listener) = 0;
  virtual void SetInterstitialListener(InterstitialListener* listener) = 0;
  virtual void SetRewardedVideoListener(RewardedVideoListener* listener) = 0;
  // `adTypes` is a mask of AdType values. The key is a setting of the caller;
  // the service never logs it.
  virtual void Initialize(const std::string& appKey, unsigned adTypes) = 0;

  virtual bool IsLoaded(AdType type) const = 0;
  // Starts showing an advertisement of `type` for `placement`. False when it
  // cannot start; the listener hears why (show failed) either way.
  virtual bool Show(AdType type, const std::string& placement) = 0;
  virtual void HideBanner() = 0;

  // The service's own event log (a second analytics sink).
  virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
};

}  // namespace kf
