/*
 * Turns game happenings into named events. Each Report method fills a local EventParams and hands
 * it to Send, which passes it to whichever sinks are present, so a missing service loses the event
 * for that sink alone, without an error. Awake has to run first, because it takes the service
 * references that Send and ReportCheckpoint read. Level and stage travel as one text made by
 * LevelText. ReportCheckpoint asks the running level for them, while the other level-bound reports
 * get them from the caller.
 */
#include "services/AnalyticsManager.h"

#include <cmath>

#include "core/ILevelRun.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Objects.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/EventParams.h"

namespace kf {

KF_REGISTER_COMPONENT(AnalyticsManager);

AnalyticsManager* AnalyticsManager::Instance = nullptr;

namespace {
const char* PurchaseText(PerkPurchase how) {
  switch (how) {
    case PerkPurchase::RewardedAds: return "rewarded_ads";
    case PerkPurchase::Soft: return "soft";
    case PerkPurchase::Free: return "free";
  }
  // Reached only by a value outside the three enumerators, such as a cast integer, which is then
  // reported as free.
  return "free";
}
}  // namespace

void AnalyticsManager::Awake() {
  // A duplicate manager stops here and takes no service references of its own.
  if (!SingletonPersistent(Instance, this)) return;
  service_ = Services().Ref<AnalyticsService>();
  mediation_ = Services().Ref<AdMediation>();
  run_ = Services().Ref<ILevelRun>();
}

void AnalyticsManager::OnDestroy() { SingletonClear(Instance, this); }

// The result is text, not a decimal number: level 1, stage 10 gives "1.10", which differs from
// stage 1's "1.1" only while both are handled as strings.
std::string AnalyticsManager::LevelText(int level, int stage) {
  return std::to_string(level) + "." + std::to_string(stage);
}

int AnalyticsManager::RoundedSeconds(float seconds) {
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  return static_cast<int>(std::nearbyint(seconds));
}

void AnalyticsManager::Send(const std::string& name, const EventParams& params, bool toMediationLog) {
  if (AnalyticsService* s = service_.get()) {
    s->ReportEvent(name, params);
    s->SendBufferedEvents();
  }
  if (toMediationLog)
    if (AdMediation* m = mediation_.get()) m->LogEvent(name, params);
}

void AnalyticsManager::ReportVideoAdsAvailable(const std::string& adType, const std::string& placement,
                                               bool available, bool connection) {
  EventParams p;
  p.Add("ad_type", adType).Add("placement", placement);
  // The connection flag is written as "True" or "False" here and in video_ads_started, but as "1"
  // or "0" in video_ads_watch.
  p.Add("result", available ? "success" : "not_available").Add("connection", connection ? "True" : "False");
  Send("video_ads_available", p);
}

void AnalyticsManager::ReportVideoAdsStarted(const std::string& adType, const std::string& placement,
                                             bool connection) {
  EventParams p;
  p.Add("ad_type", adType).Add("placement", placement).Add("result", "start");
  p.Add("connection", connection ? "True" : "False");
  Send("video_ads_started", p);
}

void AnalyticsManager::ReportVideoAdsWatch(const std::string& adType, const std::optional<std::string>& placement,
                                           const std::optional<std::string>& result, std::optional<bool> connection) {
  EventParams p;
  p.Add("ad_type", adType);
  if (placement) p.Add("placement", *placement);
  if (result) p.Add("result", *result);
  // The outer test asks whether a value was given and the inner one reads it, so a known false is
  // sent as "0" while an absent value adds no key.
  if (connection) p.Add("connection", *connection ? "1" : "0");
  Send("video_ads_watch", p);
}

void AnalyticsManager::ReportFtueComplete() { Send("ftue_complete", EventParams()); }

void AnalyticsManager::ReportLevelStart(const LevelStartReport& r) {
  EventParams p;
  p.Add("level", LevelText(r.level, r.stage)).Add("location", r.location);
  p.Add("idSkin", r.heroSkin).Add("idWeapon", r.weaponSkin).Add("config", r.config);
  Send("level_start", p);
}

void AnalyticsManager::ReportLevelFinish(const LevelFinishReport& r) {
  EventParams p;
  p.Add("level", LevelText(r.level, r.stage)).Add("location", r.location).Add("time", RoundedSeconds(r.time));
  // Some keys differ from the fields behind them: NonKillEnemy carries aliveEnemies, and
  // Lose_count_hp carries loseCount.
  p.Add("result", r.result).Add("config", r.config).Add("NonKillEnemy", r.aliveEnemies);
  p.Add("Balance_hp", r.health).Add("Lose_count_hp", r.loseCount).Add("EnemiesKills", r.enemiesKilled);
  Send("level_finish", p);
}

void AnalyticsManager::ReportCheckpoint(int checkpointId) {
  // Without a run both numbers fall back to 0, so checkpoint 2 gives "0.0.2"; in level 12, stage 3
  // it gives "12.3.2".
  ILevelRun* run = run_.get();
  const int level = run ? run->LevelNumber() : 0;
  const int stage = run ? run->StageIndex() : 0;
  EventParams p;
  p.Add("points", LevelText(level, stage) + "." + std::to_string(checkpointId));
  Send("checkpoints", p);
}

void AnalyticsManager::ReportBPSkin(int level, int stage, int heroSkinId, int weaponSkinId) {
  EventParams p;
  p.Add("level", LevelText(level, stage)).Add("idSkin", heroSkinId).Add("idWeapon", weaponSkinId);
  Send("BP_Skin", p);
}

void AnalyticsManager::ReportPerksBuy(int level, int stage, BoosterName booster, PerkPurchase how) {
  EventParams p;
  // The key is "Level" with a capital here and in PerksUse, unlike the "level" of level_start and
  // level_finish.
  p.Add("TypePerk", BoosterNameText(booster)).Add("TypeBuy", PurchaseText(how)).Add("Level", LevelText(level, stage));
  Send("PerksBuy", p);
}

void AnalyticsManager::ReportPerksUse(int level, int stage, BoosterName booster) {
  EventParams p;
  p.Add("TypePerk", BoosterNameText(booster)).Add("Level", LevelText(level, stage));
  Send("PerksUse", p);
}

namespace {
// Both stores' success events share this builder, so a key changed here changes in both.
EventParams Payment(int level, int stage, const std::string& productId, const std::string& currency, float price) {
  EventParams p;
  p.Add("inapp_id", productId).Add("currency", currency).Add("price", price);
  p.Add("level_number", AnalyticsManager::LevelText(level, stage));
  return p;
}
EventParams Request(int level, int stage, const std::string& productId) {
  EventParams p;
  p.Add("inapp_id", productId).Add("level_number", AnalyticsManager::LevelText(level, stage));
  return p;
}
}  // namespace

void AnalyticsManager::ReportPaymentSucceed(int level, int stage, const std::string& productId,
                                            const std::string& currency, float price) {
  Send("payment_succeed", Payment(level, stage, productId, currency, price));
}
void AnalyticsManager::ReportPaymentRequest(int level, int stage, const std::string& productId) {
  Send("payment_request", Request(level, stage, productId));
}
void AnalyticsManager::ReportPaymentSucceedRustore(int level, int stage, const std::string& productId,
                                                   const std::string& currency, float price) {
  // The false overrides toMediationLog's default of true; without it the event would also reach
  // the mediation log.
  Send("payment_succeed_rustore", Payment(level, stage, productId, currency, price), false);
}
void AnalyticsManager::ReportPaymentRequestRustore(int level, int stage, const std::string& productId) {
  Send("payment_request_rustore", Request(level, stage, productId), false);
}

}  // namespace kf
