// The outside services in the real scenes, headless and scripted as
// `kestrel-fall --headless --script tests/play/services_*.script [--ads no-fill]`
// runs them: a death, SKIP STAGE, the test advertisement and its reward (or no
// advertisement at all), and the analytics a played level writes, read back
// field by field from the JSON lines file in the data folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedGame.h"
#include "app/GameRoot.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "platform/input/InputScript.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/storage/Files.h"
#include "player/Player.h"
#include "ui/SkipLevelUI.h"
#include "economy/ChestOpenningUI.h"
#include "economy/IronChestUI.h"
#include "economy/PlayerProfile.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"

namespace kf {
namespace {

class ServicesPlayTest : public test::ScriptedGameTest {
 protected:
  void Start(const std::string& ads = "") { StartGame(ads); }
  // Every analytics line written so far, as parsed JSON (keys in their order).
  std::vector<nlohmann::ordered_json> Analytics() {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(dir.File("analytics.jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  // Compares event by event and field by field, so a failure names the field.
  static void ExpectEvents(const std::vector<nlohmann::ordered_json>& got, const std::vector<std::string>& want) {
    ASSERT_EQ(got.size(), want.size()) << "events written:\n" << [&] {
      std::string s;
      for (auto& g : got) s += g.dump() + "\n";
      return s;
    }();
    for (std::size_t i = 0; i < want.size(); ++i) {
      const auto w = nlohmann::ordered_json::parse(want[i]);
      SCOPED_TRACE("event " + std::to_string(i) + " " + w["event"].get<std::string>());
      EXPECT_EQ(got[i]["event"], w["event"]);
      std::vector<std::string> gotKeys, wantKeys;
      for (auto& [k, v] : got[i]["params"].items()) gotKeys.push_back(k);
      for (auto& [k, v] : w["params"].items()) {
        wantKeys.push_back(k);
        EXPECT_EQ(got[i]["params"][k], v) << k;
        EXPECT_EQ(got[i]["params"][k].type(), v.type()) << k << " keeps its kind";
      }
      EXPECT_EQ(gotKeys, wantKeys) << "the keys, in order";
    }
  }
};

TEST_F(ServicesPlayTest, DieSkipTheStageForTheTestAdvertisementAndTheNextStageLoads) {
  Start();
  bool panelSeen = false, adSeen = false, pausedDuringAd = false;
  int stageWhenDead = -1;
  Run("services_skip.script", [&](long long) {
    if (SkipLevelUI::Instance && SkipLevelUI::Instance->shown()) {
      panelSeen = true;
      if (Level()) stageWhenDead = Level()->CurrStageNumber();
    }
    if (root->adMediation().showing()) {
      adSeen = true;
      pausedDuringAd = pausedDuringAd || Time::timeScale() == 0.0f;
    }
  });
  EXPECT_TRUE(panelSeen);
  EXPECT_EQ(stageWhenDead, 1);
  EXPECT_TRUE(adSeen) << "the test advertisement showed";
  EXPECT_TRUE(pausedDuringAd) << "game time stood still while it played";
  EXPECT_EQ(root->adMediation().shows(AdType::RewardedVideo), 1);
  EXPECT_FALSE(root->adMediation().showing());
  const auto s = Snapshot();
  EXPECT_EQ(s["stage"], 2) << "the skipped stage counts as finished";
  EXPECT_EQ(s["saveFile"]["CurrentStage"], 2);
  ASSERT_TRUE(Hero());
  EXPECT_FALSE(Hero()->IsDead);
  EXPECT_FALSE(SkipLevelUI::Instance->shown());
  ExpectEvents(Analytics(), {
      R"({"event":"level_start","params":{"level":"1.1","location":2,"idSkin":1,"idWeapon":1,"config":2}})",
      R"({"event":"video_ads_available","params":{"ad_type":"rewarded","placement":"RewardAds_SkipLevel","result":"success","connection":"True"}})",
      R"({"event":"video_ads_started","params":{"ad_type":"rewarded","placement":"RewardAds_SkipLevel","result":"start","connection":"True"}})",
      R"({"event":"video_ads_watch","params":{"ad_type":"rewarded","placement":"RewardAds_SkipLevel","result":"watched","connection":"1"}})",
      R"({"event":"level_finish","params":{"level":"1.1","location":2,"time":26,"result":"lose_skip","config":2,"NonKillEnemy":2,"Balance_hp":100,"Lose_count_hp":10,"EnemiesKills":0}})",
      R"({"event":"level_start","params":{"level":"1.2","location":3,"idSkin":1,"idWeapon":1,"config":2}})",
  });
}

TEST_F(ServicesPlayTest, WithNoAdvertisementToShowSkipChangesNothingAndTheLevelCanStillBeGivenUp) {
  Start("no-fill");
  long long skipPressed = 1402;
  nlohmann::json afterSkip;
  bool panelAfterSkip = false, deadAfterSkip = false;
  Run("services_nofill.script", [&](long long frame) {
    if (frame == skipPressed + 30) {
      afterSkip = Snapshot();
      panelAfterSkip = SkipLevelUI::Instance && SkipLevelUI::Instance->shown();
      deadAfterSkip = Hero() && Hero()->IsDead;
    }
  });
  EXPECT_EQ(root->adMediation().shows(AdType::RewardedVideo), 0) << "nothing to show";
  EXPECT_TRUE(panelAfterSkip) << "the failure panel stays as it was";
  EXPECT_TRUE(deadAfterSkip);
  EXPECT_EQ(afterSkip["stage"], 1) << "no progress is lost or granted";
  EXPECT_EQ(afterSkip["saveFile"]["CurrentStage"], 1);
  EXPECT_EQ(afterSkip["hero"]["health"], 0) << "nor revived";
  const auto s = Snapshot();
  EXPECT_EQ(s["stage"], 0) << "Close gave the level up";
  EXPECT_FALSE(Hero()->IsDead);
  ExpectEvents(Analytics(), {
      R"({"event":"level_start","params":{"level":"1.1","location":2,"idSkin":1,"idWeapon":1,"config":2}})",
      R"({"event":"video_ads_available","params":{"ad_type":"rewarded","placement":"RewardAds_SkipLevel","result":"not_available","connection":"True"}})",
      R"({"event":"level_finish","params":{"level":"1.1","location":2,"time":22,"result":"lose_lose","config":2,"NonKillEnemy":2,"Balance_hp":0,"Lose_count_hp":10,"EnemiesKills":0}})",
  });
}

TEST_F(ServicesPlayTest, APlayedLevelWritesExactlyItsAnalyticsEvents) {
  Start();
  Run("loop_ride.script");
  // A skips the opening stage (not reported) and stage 1 (reported as skipped);
  // stage 2 is played to its end elevator, which asks for the stage-complete
  // interstitial (the player closes it, then continues on the stage-complete
  // screen) and steps the difficulty up before stage 3 starts. The stages'
  // enemies (2 in Location 2; 3 soldiers, a tank and a flyer in Location 3) are all alive at each finish.
  // On the way through stage 2 the hero breaks a chest and takes the shield it
  // held: a booster got for free.
  ExpectEvents(Analytics(), {
      R"({"event":"level_start","params":{"level":"1.1","location":2,"idSkin":1,"idWeapon":1,"config":2}})",
      R"({"event":"level_finish","params":{"level":"1.1","location":2,"time":1,"result":"lose_skip","config":2,"NonKillEnemy":2,"Balance_hp":100,"Lose_count_hp":0,"EnemiesKills":0}})",
      R"({"event":"level_start","params":{"level":"1.2","location":3,"idSkin":1,"idWeapon":1,"config":2}})",
      R"({"event":"PerksBuy","params":{"TypePerk":"Shield","TypeBuy":"free","Level":"1.2"}})",
      R"({"event":"level_finish","params":{"level":"1.2","location":3,"time":4,"result":"win","config":2,"NonKillEnemy":5,"Balance_hp":100,"Lose_count_hp":0,"EnemiesKills":0}})",
      R"({"event":"video_ads_available","params":{"ad_type":"interstitial","placement":"StageComplete","result":"success","connection":"True"}})",
      R"({"event":"video_ads_started","params":{"ad_type":"interstitial","placement":"StageComplete","result":"start","connection":"True"}})",
      R"({"event":"video_ads_watch","params":{"ad_type":"interstitial","placement":"StageComplete","result":"watched","connection":"1"}})",
      R"({"event":"level_start","params":{"level":"1.3","location":4,"idSkin":1,"idWeapon":1,"config":3}})",
  });
  // The mediation service's event log got the same events.
  EXPECT_EQ(root->adMediation().loggedEvents().size(), 9u);
  EXPECT_FALSE(root->adMediation().showing()) << "the player closed the interstitial to reach the stage-complete screen";
}

}  // namespace
}  // namespace kf

namespace kf {
namespace {

// The ride with three keys in hand: continue on the stage-complete screen opens
// the chest screen over the paused level; the three keys open three chests, and
// closing goes on to the next stage. The scene is cleared afterwards with the
// screen still in it (the quit path that once crashed).
TEST_F(ServicesPlayTest, ThreeKeysAtAStagesEndOpenTheChestScreenAndClosingItGoesOn) {
  Start();
  Prefs::SetInt(PlayerProfile::KeysCountKey, 3);
  bool wasShown = false, paused = false;
  int coinsBefore = 0, coinsAfter = 0, keysAfter = -1, stageAtOpen = -1;
  Run("loop_ride.script", [&](long long) {
    ChestOpenningUI* screen = ChestOpenningUI::Instance;
    if (wasShown || !screen || !screen->Shown()) return;
    wasShown = true;
    paused = Level() && GameHandler::Singleton->IsPaused();
    stageAtOpen = Snapshot()["stage"].get<int>();
    coinsBefore = Prefs::GetInt(PlayerProfile::SoftCoinsKey, 0);
    for (int i : {0, 4, 8}) screen->ironChestsUI[static_cast<std::size_t>(i)]->button->Press();
    coinsAfter = Prefs::GetInt(PlayerProfile::SoftCoinsKey, 0);
    keysAfter = Prefs::GetInt(PlayerProfile::KeysCountKey, -1);
    ASSERT_TRUE(screen->closePanelButton->gameObject().activeSelf());
    screen->closePanelButton->Press();
  });
  ASSERT_TRUE(wasShown) << "the chest screen opened after the stage";
  EXPECT_TRUE(paused);
  EXPECT_EQ(keysAfter, 0) << "a key per chest";
  EXPECT_EQ(ChestOpenningUI::ChestNumber(), 3);
  EXPECT_GT(coinsAfter, coinsBefore) << "the three chests paid coins";
  EXPECT_FALSE(ChestOpenningUI::Instance->Shown());
  EXPECT_FALSE(GameHandler::Singleton->IsPaused());
  EXPECT_EQ(Snapshot()["stage"].get<int>(), stageAtOpen + 1) << "closing loaded the next stage";
}

}  // namespace
}  // namespace kf
