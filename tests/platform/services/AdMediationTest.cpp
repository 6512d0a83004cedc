// The local ad-mediation service: what the outcome setting makes it load and
// show, the full-screen view's countdown and close rules, and that every
// listener call comes from the service's own thread.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestEngine.h"
#include "platform/log/Log.h"
#include "platform/services/LocalAdMediation.h"
#include "platform/storage/Files.h"
#include "platform/time/Time.h"

namespace kf {
namespace {

// Records every call with the thread it came on (the service thread writes, the test reads).
struct Recorder final : AdInitListener, InterstitialListener, RewardedVideoListener {
  // Guards both containers below, since the service thread fills them while the test thread reads.
  std::mutex m;
  std::vector<std::string> calls;
  std::set<std::thread::id> threads;
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> lock(m);
    calls.push_back(s);
    threads.insert(std::this_thread::get_id());
  }
  // Copies and clears under one lock, so a call that arrives meanwhile lands either in this result
  // or in the next one. Each comparison therefore sees just the calls made since the previous
  // Take.
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(m);
    auto out = calls;
    calls.clear();
    return out;
  }
  // Leaves the list as it is, so two counts can be compared to show that nothing came in between.
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(m);
    return calls.size();
  }
  void OnInitializationFinished(const std::vector<std::string>&) override { Add("init"); }
  void OnInterstitialLoaded(bool) override { Add("i.loaded"); }
  void OnInterstitialFailedToLoad() override { Add("i.failedToLoad"); }
  void OnInterstitialShowFailed() override { Add("i.showFailed"); }
  void OnInterstitialShown() override { Add("i.shown"); }
  void OnInterstitialClosed() override { Add("i.closed"); }
  void OnInterstitialClicked() override { Add("i.clicked"); }
  void OnInterstitialExpired() override { Add("i.expired"); }
  void OnRewardedVideoLoaded(bool) override { Add("r.loaded"); }
  void OnRewardedVideoFailedToLoad() override { Add("r.failedToLoad"); }
  void OnRewardedVideoShowFailed() override { Add("r.showFailed"); }
  void OnRewardedVideoShown() override { Add("r.shown"); }
  void OnRewardedVideoFinished(double, const std::string&) override { Add("r.finished"); }
  // The flag becomes part of the text, so comparing the list also checks whether the close counted
  // as watched to the end.
  void OnRewardedVideoClosed(bool finished) override { Add(finished ? "r.closed(finished)" : "r.closed"); }
  void OnRewardedVideoClicked() override { Add("r.clicked"); }
  void OnRewardedVideoExpired() override { Add("r.expired"); }
};

using Calls = std::vector<std::string>;

// Runs the service inside a stepped engine, because its view is an object in the scene and its
// countdown moves with the frames.
class AdMediationTest : public test::EngineTest {
 protected:
  // Replaces the outcome in the given settings. Waiting for callbacks lets a test read the
  // recorder right after a call, without a sleep. The listeners are set before Initialize, or the
  // init and first load calls would be missed.
  void Start(AdOutcome outcome, LocalAdSettings settings = {}) {
    settings.outcome = outcome;
    settings.waitForCallbacks = true;
    ads = std::make_unique<LocalAdMediation>(settings);
    ads->SetInitListener(&rec);
    ads->SetInterstitialListener(&rec);
    ads->SetRewardedVideoListener(&rec);
    ads->Initialize("", AdType::Interstitial | AdType::RewardedVideo);
  }
  // The service goes first, while the engine that its view lives in is still there.
  void TearDown() override {
    ads.reset();
    test::EngineTest::TearDown();
  }
  // Turns seconds into a whole number of frames at 60 a second; the added half rounds to the
  // nearest, so 5.1 becomes 306 frames.
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

  // Declared before the service, so it is destroyed after it: the service holds pointers to this
  // recorder.
  Recorder rec;
  std::unique_ptr<LocalAdMediation> ads;
};

TEST_F(AdMediationTest, TheOutcomeSettingDecidesWhatLoadsAndWhatAShowDoes) {
  // One row per outcome. A loaded advertisement is no promise of a show: "show fails" loads both
  // kinds and still refuses.
  struct Case {
    const char* name;
    AdOutcome outcome;
    Calls afterInit;
    bool loaded;
    bool shows;
    Calls afterShow;
  } cases[] = {
      {"fill", AdOutcome::Fill, {"init", "i.loaded", "r.loaded"}, true, true, {"r.shown"}},
      {"no fill", AdOutcome::NoFill, {"init", "i.failedToLoad", "r.failedToLoad"}, false, false, {"r.showFailed"}},
      {"show fails", AdOutcome::ShowFailure, {"init", "i.loaded", "r.loaded"}, true, false, {"r.showFailed"}},
      {"click", AdOutcome::Click, {"init", "i.loaded", "r.loaded"}, true, true, {"r.shown", "r.clicked"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.outcome);
    EXPECT_EQ(rec.Take(), c.afterInit);
    EXPECT_EQ(ads->IsLoaded(AdType::Interstitial), c.loaded);
    EXPECT_EQ(ads->IsLoaded(AdType::RewardedVideo), c.loaded);
    EXPECT_EQ(ads->Show(AdType::RewardedVideo, "RewardAds_SkipLevel"), c.shows);
    EXPECT_EQ(rec.Take(), c.afterShow);
    EXPECT_EQ(ads->showing(), c.shows);
    // A refused show is not counted.
    EXPECT_EQ(ads->shows(AdType::RewardedVideo), c.shows ? 1 : 0);
    // Ends this round's service before the next Start, so each row begins with its own load calls
    // and a show count of zero.
    ads.reset();
    Step();  // the view goes with its service
    EXPECT_EQ(scene().Find("AdView"), nullptr);
  }
}

TEST_F(AdMediationTest, ARewardedVideoPaysOnlyWhenWatchedToTheEndInRealTime) {
  Start(AdOutcome::Fill);
  rec.Take();
  // With the time scale at 0 scaled time does not advance, so the video can only finish if its
  // countdown runs on unscaled time.
  Time::SetTimeScale(0.0f);  // the game stands still while a video plays
  ASSERT_TRUE(ads->Show(AdType::RewardedVideo, "RewardAds_ContinueStage"));
  EXPECT_EQ(ads->lastPlacement(), "RewardAds_ContinueStage");
  // 270 frames: still short of the end, so there is no finish call yet. The next 36 frames bring
  // it to 5.1 s, past the end.
  Seconds(4.5f);
  EXPECT_EQ(rec.Take(), Calls{"r.shown"});
  Seconds(0.6f);
  EXPECT_EQ(rec.Take(), Calls{"r.finished"});
  ASSERT_TRUE(ads->view()->closable());
  ads->view()->Close();
  EXPECT_EQ(rec.Take(), (Calls{"r.closed(finished)", "r.loaded"})) << "the next video loads at once";
  EXPECT_TRUE(ads->IsLoaded(AdType::RewardedVideo));

  // Closed early: no reward, and the close is allowed.
  ASSERT_TRUE(ads->Show(AdType::RewardedVideo, "RewardAds_Keys"));
  // 60 frames are well before the end, so the close arrives without the finished mark and no
  // r.finished precedes it.
  Seconds(1.0f);
  ads->view()->Close();
  EXPECT_EQ(rec.Take(), (Calls{"r.shown", "r.closed", "r.loaded"}));
  Step();
  EXPECT_EQ(scene().Find("AdView"), nullptr);
}

TEST_F(AdMediationTest, AnInterstitialClosesOnlyOnceItsCountdownHasRunOut) {
  Start(AdOutcome::Fill);
  rec.Take();
  ASSERT_TRUE(ads->Show(AdType::Interstitial, "StageComplete"));
  EXPECT_FALSE(ads->view()->closable());
  // A close during the countdown is ignored, not remembered: the view stays up and no i.closed is
  // recorded for it.
  ads->view()->Close();
  EXPECT_TRUE(ads->showing()) << "the close button is not there yet";
  EXPECT_FALSE(ads->Show(AdType::RewardedVideo, "RewardAds_Keys")) << "one advertisement at a time";
  Seconds(5.1f);
  ads->view()->Click();
  ads->view()->Close();
  // The refused rewarded video reports its failure while the interstitial is up, which is why
  // r.showFailed stands between i.shown and i.clicked. The single i.closed belongs to the second
  // Close.
  EXPECT_EQ(rec.Take(), (Calls{"i.shown", "r.showFailed", "i.clicked", "i.closed", "i.loaded"}));
  EXPECT_FALSE(ads->showing());
}

TEST_F(AdMediationTest, EveryListenerCallComesFromTheServiceThread) {
  Start(AdOutcome::Fill);
  ASSERT_TRUE(ads->Show(AdType::RewardedVideo, "p"));
  Seconds(5.1f);
  ads->view()->Close();
  // A lower bound, so that the thread checks below do not pass on a nearly empty record.
  EXPECT_GE(rec.Count(), 5u);
  // The two checks work together: one thread made all the calls, and it was not the thread running
  // the test.
  EXPECT_EQ(rec.threads.size(), 1u);
  EXPECT_EQ(rec.threads.count(std::this_thread::get_id()), 0u);
}

TEST_F(AdMediationTest, AClearedListenerHearsNothingMore) {
  Start(AdOutcome::Fill);
  // Without waiting, the 2000 calls below can still be queued or under way when the listener is
  // cleared, which is the case under test.
  ads->SetWaitForCallbacks(false);
  rec.Take();
  for (int i = 0; i < 2000; ++i) ads->FireOnServiceThread(AdCallback::RewardedClicked);
  ads->SetRewardedVideoListener(nullptr);
  // How many calls got through depends on timing, so the test compares two counts instead of
  // expecting a fixed number.
  const std::size_t heard = rec.Count();
  // Lets the service thread work off what is left; a call that still reached the old listener
  // would raise the count.
  ads->WaitForServiceThread();
  EXPECT_EQ(rec.Count(), heard) << "nothing arrives once the setter has returned";
}

TEST_F(AdMediationTest, AMissingViewIsAShowFailure) {
  LocalAdSettings s;
  // No view exists under this name, so the show fails although the interstitial itself is loaded.
  s.viewTemplate = "NoSuchAdView";
  LogCapture log;
  Start(AdOutcome::Fill, s);
  rec.Take();
  EXPECT_FALSE(ads->Show(AdType::Interstitial, "StageComplete"));
  EXPECT_EQ(rec.Take(), Calls{"i.showFailed"});
  EXPECT_TRUE(log.Contains("NoSuchAdView", LogLevel::Error));
}

TEST_F(AdMediationTest, TheEventLogIsKeptAndWrittenAsJsonLines) {
  test::TempDir dir;
  // The log file's name is relative, so the data folder must point at the temporary folder before
  // the service writes.
  ASSERT_TRUE(DataFolder::Init(dir.path.string()));
  LocalAdSettings s;
  s.eventLogFile = "ad_events.jsonl";
  Start(AdOutcome::Fill, s);
  ads->LogEvent("PerksUse", EventParams().Add("TypePerk", "Hammer").Add("Level", "3.4"));
  ASSERT_EQ(ads->loggedEvents().size(), 1u);
  // Read while the service is still running: the line must be in the file once LogEvent has
  // returned, not only at shutdown.
  std::ifstream in(dir.File("ad_events.jsonl"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, R"({"event":"PerksUse","params":{"TypePerk":"Hammer","Level":"3.4"}})");
}

TEST_F(AdMediationTest, SwitchingToNoFillTakesWhatWasLoadedAway) {
  Start(AdOutcome::Fill);
  rec.Take();
  ads->SetOutcome(AdOutcome::NoFill);
  EXPECT_FALSE(ads->IsLoaded(AdType::RewardedVideo));
  // Both expiries come before the failed loads, the interstitial first in each pair.
  EXPECT_EQ(rec.Take(), (Calls{"i.expired", "r.expired", "i.failedToLoad", "r.failedToLoad"}));
  // Going back to Fill loads both kinds again by itself, with no new Initialize.
  ads->SetOutcome(AdOutcome::Fill);
  EXPECT_TRUE(ads->IsLoaded(AdType::RewardedVideo));
  EXPECT_EQ(rec.Take(), (Calls{"i.loaded", "r.loaded"}));
}

TEST(AdOutcomeTest, TheSettingsTextsParse) {
  // One variable goes through all the parses. Each accepted text must change it, and the refused
  // one must leave the last value, Click, in place.
  AdOutcome o = AdOutcome::Fill;
  EXPECT_TRUE(ParseAdOutcome("no-fill", o));
  EXPECT_EQ(o, AdOutcome::NoFill);
  EXPECT_TRUE(ParseAdOutcome("show-fail", o));
  EXPECT_EQ(o, AdOutcome::ShowFailure);
  EXPECT_TRUE(ParseAdOutcome("click", o));
  EXPECT_EQ(o, AdOutcome::Click);
  EXPECT_FALSE(ParseAdOutcome("always", o));
  EXPECT_EQ(o, AdOutcome::Click) << "a bad text changes nothing";
}

}  // namespace
}  // namespace kf
