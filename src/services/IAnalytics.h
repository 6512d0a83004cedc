#pragma once
// Every analytics event the game reports, with its values. The reporter owns
// the names, keys and formats; the callers decide when and pass the values.
#include <optional>
#include <string>

#include "economy/BoosterName.h"

namespace kf {

// level_start: a stage other than the opening one starts.
struct LevelStartReport {
  int level = 0;
  int stage = 0;
  int location = 0;
  int heroSkin = 0;
  int weaponSkin = 0;
  int config = 0;  // difficulty index + 1
};

// level_finish: a stage was won, skipped, continued or lost.
struct LevelFinishReport {
  std::string result;  // "win", "lose_lose", "lose_skip", "lose_continue"
  float time = 0;      // the stage timer, seconds
  int level = 0;
  int stage = 0;
  int location = 0;
  int config = 0;
  int aliveEnemies = 0;
  int health = 0;
  int loseCount = 0;
  int enemiesKilled = 0;  // the level statistics' EnemiesKilled
};

// How a booster was got (PerksBuy).
enum class PerkPurchase { RewardedAds, Soft, Free };

// BP_Skin: a new skin kept for a rewarded advertisement on the new-skin screen;
// a hero skin reports its Id as heroSkin and 0 as weaponSkin, a weapon skin the other way round.
struct SkinRewardReport {
  int level = 0;
  int stage = 0;
  int heroSkin = 0;
  int weaponSkin = 0;
};

class IAnalytics {
 public:
  // Advertising. `adType` is "interstitial", "rewarded" or "banner".
  virtual void ReportVideoAdsAvailable(const std::string& adType, const std::string& placement, bool available,
                                       bool connection) = 0;
  virtual void ReportVideoAdsStarted(const std::string& adType, const std::string& placement, bool connection) = 0;
  // Each value left out is left out of the event (a banner has no placement and no connection flag).
  virtual void ReportVideoAdsWatch(const std::string& adType, const std::optional<std::string>& placement,
                                   const std::optional<std::string>& result, std::optional<bool> connection) = 0;
  // The first-time tutorial ended.
  virtual void ReportFtueComplete() = 0;
  virtual void ReportLevelStart(const LevelStartReport& report) = 0;
  virtual void ReportLevelFinish(const LevelFinishReport& report) = 0;
  // A checkpoint was reached in the level and stage being played (every time).
  virtual void ReportCheckpoint(int checkpointId) = 0;
  // A skin kept for an advertisement on the new-skin screen: a hero skin gives
  // its id and 0, a weapon skin 0 and its id.
  virtual void ReportBPSkin(int level, int stage, int heroSkinId, int weaponSkinId) = 0;
  // The same event as the new-skin screen reports it: BP_Skin with the report's values.
  virtual void ReportSkinReward(const SkinRewardReport& r) { ReportBPSkin(r.level, r.stage, r.heroSkin, r.weaponSkin); }
  virtual void ReportPerksBuy(int level, int stage, BoosterName booster, PerkPurchase how) = 0;
  virtual void ReportPerksUse(int level, int stage, BoosterName booster) = 0;
  // The store. The alternative store's two events go to the analytics service only.
  virtual void ReportPaymentSucceed(int level, int stage, const std::string& productId, const std::string& currency,
                                    float price) = 0;
  virtual void ReportPaymentRequest(int level, int stage, const std::string& productId) = 0;
  virtual void ReportPaymentSucceedRustore(int level, int stage, const std::string& productId,
                                           const std::string& currency, float price) = 0;
  virtual void ReportPaymentRequestRustore(int level, int stage, const std::string& productId) = 0;

 protected:
  ~IAnalytics() = default;
};

}  // namespace kf
