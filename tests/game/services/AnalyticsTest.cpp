// Every analytics event with its name, keys and value formats, as both sinks
// receive it: the analytics service's JSON lines file and the ad-mediation
// service's event log (the alternative store's events go to analytics only).
#include <cstdio>
#include <fstream>

#include "AdsFixture.h"
#include "platform/services/LocalAnalytics.h"

namespace kf::test {
namespace {

// Fires the reporting calls once in a fixed order and compares what arrived as whole JSON text.
// FileLines reads back the file the analytics service wrote, and the mediation log is turned into
// the same text form through EventJsonLine, so one expected list serves both sinks. Each test that
// reads the file removes it first, because the comparison covers its entire content. The last test
// needs no services: it checks the static rounding and level text helpers that the event values
// are built with.
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST_F(AdsTest, EveryEventGoesToBothSinksWithItsKeysInOrderAndItsValuesInKind) {
  IAnalytics* a = services().FindService<IAnalytics>();
  ASSERT_EQ(a, AnalyticsManager::Instance);
  // The mediation log cannot be emptied from here, so its length is noted before the first report
  // and only later entries are compared.
  const std::size_t logBefore = mediation().loggedEvents().size();
  // This must come before the first report, or older lines would stand in front of the expected
  // ones. The result is ignored, since a file that does not exist yet is just as good.
  std::remove(root().analytics().path().c_str());
  // ReportCheckpoint takes only the point, so level and stage come from the run: 5, 2 and point 3
  // give "5.2.3".
  run.level = 5;
  run.stage = 2;

  LevelFinishReport finish;  // the stage just won on level 12 (stage number 3)
  finish.result = "win";
  // A tie on purpose: halves go to the even second, so 48.5 is sent as 48, where rounding halves
  // up would give 49.
  finish.time = 48.5f;
  finish.level = 12;
  // The stage is sent as it is stored, counted from zero, so the event says "12.2" although the
  // player saw stage number 3.
  finish.stage = 2;
  finish.location = 7;
  finish.config = 1;
  finish.aliveEnemies = 2;
  finish.health = 1;
  finish.loseCount = 2;
  finish.enemiesKilled = 5;
  // Filled by position, so a changed field order in the struct changes the meaning here: level 3
  // and stage 4 become "3.4", and the last three are idSkin 2, idWeapon 5 and config 1.
  LevelStartReport start{3, 4, 4, 2, 5, 1};

  a->ReportVideoAdsAvailable("rewarded", "RewardAds_Keys", false, false);
  a->ReportVideoAdsStarted("interstitial", "StageComplete", true);
  // An absent optional drops its key altogether: neither "placement" nor "connection" appears in
  // the expected line.
  a->ReportVideoAdsWatch("banner", std::nullopt, "watched", std::nullopt);
  // The watch event writes its connection flag as "0", while the available and started events
  // write theirs as "False" or "True".
  a->ReportVideoAdsWatch("rewarded", "RewardAds_SkipLevel", "clicked", false);
  a->ReportFtueComplete();
  a->ReportLevelStart(start);
  a->ReportLevelFinish(finish);
  a->ReportCheckpoint(3);
  // Repeated deliberately: the same checkpoint is not merged, so two equal lines are expected.
  a->ReportCheckpoint(3);
  a->ReportBPSkin(4, 6, 0, 11);
  a->ReportPerksBuy(2, 3, BoosterName::Hammer, PerkPurchase::Soft);
  a->ReportPerksUse(2, 3, BoosterName::Hammer);
  a->ReportPerksBuy(2, 3, BoosterName::Shield, PerkPurchase::RewardedAds);
  a->ReportPerksBuy(2, 3, BoosterName::MedKit, PerkPurchase::Free);
  a->ReportPaymentSucceed(5, 2, "com.kf.coins_small", "EUR", 0.99f);
  a->ReportPaymentRequest(5, 2, "com.kf.mega_pack");
  // These two calls come last because the file is compared with the shared list followed by the
  // analytics-only list. Placed earlier, they would break that order.
  a->ReportPaymentSucceedRustore(5, 2, "com.kf.coins_small", "RUB", 79.0f);
  a->ReportPaymentRequestRustore(5, 2, "com.kf.coins_small");

  // Compared as text, so key order and value kinds count: a level is a quoted string, a location a
  // bare number.
  const std::vector<std::string> both = {
      R"({"event":"video_ads_available","params":{"ad_type":"rewarded","placement":"RewardAds_Keys","result":"not_available","connection":"False"}})",
      R"({"event":"video_ads_started","params":{"ad_type":"interstitial","placement":"StageComplete","result":"start","connection":"True"}})",
      R"({"event":"video_ads_watch","params":{"ad_type":"banner","result":"watched"}})",
      R"({"event":"video_ads_watch","params":{"ad_type":"rewarded","placement":"RewardAds_SkipLevel","result":"clicked","connection":"0"}})",
      R"({"event":"ftue_complete","params":{}})",
      R"({"event":"level_start","params":{"level":"3.4","location":4,"idSkin":2,"idWeapon":5,"config":1}})",
      R"({"event":"level_finish","params":{"level":"12.2","location":7,"time":48,"result":"win","config":1,"NonKillEnemy":2,"Balance_hp":1,"Lose_count_hp":2,"EnemiesKills":5}})",
      R"({"event":"checkpoints","params":{"points":"5.2.3"}})",
      R"({"event":"checkpoints","params":{"points":"5.2.3"}})",
      R"({"event":"BP_Skin","params":{"level":"4.6","idSkin":0,"idWeapon":11}})",
      R"({"event":"PerksBuy","params":{"TypePerk":"Hammer","TypeBuy":"soft","Level":"2.3"}})",
      R"({"event":"PerksUse","params":{"TypePerk":"Hammer","Level":"2.3"}})",
      R"({"event":"PerksBuy","params":{"TypePerk":"Shield","TypeBuy":"rewarded_ads","Level":"2.3"}})",
      R"({"event":"PerksBuy","params":{"TypePerk":"MedKit","TypeBuy":"free","Level":"2.3"}})",
      R"({"event":"payment_succeed","params":{"inapp_id":"com.kf.coins_small","currency":"EUR","price":0.99,"level_number":"5.2"}})",
      R"({"event":"payment_request","params":{"inapp_id":"com.kf.mega_pack","level_number":"5.2"}})",
  };
  const std::vector<std::string> analyticsOnly = {
      R"({"event":"payment_succeed_rustore","params":{"inapp_id":"com.kf.coins_small","currency":"RUB","price":79.0,"level_number":"5.2"}})",
      R"({"event":"payment_request_rustore","params":{"inapp_id":"com.kf.coins_small","level_number":"5.2"}})",
  };
  std::vector<std::string> analytics = both;
  analytics.insert(analytics.end(), analyticsOnly.begin(), analyticsOnly.end());
  EXPECT_EQ(FileLines(root().analytics().path()), analytics) << "sent at once, one line each";
  EXPECT_EQ(root().analytics().buffered(), 0u);

  std::vector<std::string> logged;
  const auto& log = mediation().loggedEvents();
  // The log keeps names and parameters apart, so each entry is rendered the way the file lines
  // look before comparing.
  for (std::size_t i = logBefore; i < log.size(); ++i) logged.push_back(EventJsonLine(log[i].name, log[i].params));
  EXPECT_EQ(logged, both);
}

TEST_F(AdsTest, TheNewSkinScreensSkinRewardIsSentAsBPSkin) {
  IAnalytics* a = services().FindService<IAnalytics>();
  ASSERT_EQ(a, AnalyticsManager::Instance);
  std::remove(root().analytics().path().c_str());
  // Only one of the two skins is set in each report, and the other is still sent, as 0.
  SkinRewardReport hero;
  hero.level = 2;
  hero.stage = 3;
  hero.heroSkin = 4;
  SkinRewardReport weapon;
  weapon.level = 5;
  weapon.stage = 6;
  weapon.weaponSkin = 7;
  a->ReportSkinReward(hero);
  a->ReportSkinReward(weapon);
  EXPECT_EQ(FileLines(root().analytics().path()), (std::vector<std::string>{
      R"({"event":"BP_Skin","params":{"level":"2.3","idSkin":4,"idWeapon":0}})",
      R"({"event":"BP_Skin","params":{"level":"5.6","idSkin":0,"idWeapon":7}})",
  }));
}

TEST(AnalyticsFormatsTest, StageTimesRoundToTheNearestSecondWithHalvesToEven) {
  struct Case {
    float seconds;
    int rounded;
  } cases[] = {{48.5f, 48}, {49.5f, 50}, {47.4f, 47}, {47.6f, 48}, {0.5f, 0}, {1.5f, 2}, {0.0f, 0}};
  // The ties 0.5 and 1.5 give 0 and 2, which rounding halves up or down throughout could not both
  // produce.
  for (const auto& c : cases) EXPECT_EQ(AnalyticsManager::RoundedSeconds(c.seconds), c.rounded) << c.seconds;
  EXPECT_EQ(AnalyticsManager::LevelText(12, 3), "12.3");
  EXPECT_EQ(AnalyticsManager::LevelText(1, 0), "1.0");
}

}  // namespace
}  // namespace kf::test
