#pragma once
// The one place the game reports analytics events: each report builds its
// parameters in a fixed order with fixed keys and formats, and goes to both
// sinks, the analytics service (which is told to send at once) and the
// ad-mediation service's event log. The two alternative-store payment events
// go to the analytics service only. Kept across scene loads; a second manager
// destroys its own object.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"
#include "services/IAnalytics.h"

namespace kf {

class AdMediation;
class AnalyticsService;
class EventParams;
class ILevelRun;

class AnalyticsManager final : public Component, public IAnalytics {
 public:
  static AnalyticsManager* Instance;

  void Awake() override;
  void OnDestroy() override;

  void ReportVideoAdsAvailable(const std::string& adType, const std::string& placement, bool available,
                               bool connection) override;
  void ReportVideoAdsStarted(const std::string& adType, const std::string& placement, bool connection) override;
  void ReportVideoAdsWatch(const std::string& adType, const std::optional<std::string>& placement,
                           const std::optional<std::string>& result, std::optional<bool> connection) override;
  void ReportFtueComplete() override;
  void ReportLevelStart(const LevelStartReport& report) override;
  void ReportLevelFinish(const LevelFinishReport& report) override;
  void ReportCheckpoint(int checkpointId) override;
  void ReportBPSkin(int level, int stage, int heroSkinId, int weaponSkinId) override;
  void ReportPerksBuy(int level, int stage, BoosterName booster, PerkPurchase how) override;
  void ReportPerksUse(int level, int stage, BoosterName booster) override;
  void ReportPaymentSucceed(int level, int stage, const std::string& productId, const std::string& currency,
                            float price) override;
  void ReportPaymentRequest(int level, int stage, const std::string& productId) override;
  void ReportPaymentSucceedRustore(int level, int stage, const std::string& productId, const std::string& currency,
                                   float price) override;
  void ReportPaymentRequestRustore(int level, int stage, const std::string& productId) override;

  // "12.3" for level 12, stage 3.
  static std::string LevelText(int level, int stage);
  // Seconds to a whole number, halves to even (48.5 -> 48, 49.5 -> 50).
  static int RoundedSeconds(float seconds);

 private:
  void Send(const std::string& name, const EventParams& params, bool toMediationLog = true);

  ServiceRef<AnalyticsService> service_;
  ServiceRef<AdMediation> mediation_;
  ServiceRef<ILevelRun> run_;
};

}  // namespace kf
