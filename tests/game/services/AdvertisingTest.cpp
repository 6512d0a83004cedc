// Advertising over the local mediation service: the interstitial gate, the
// rewarded flow with its 0.3 s reward-or-dismiss rule, the waiting panel, and
// the service's callbacks reaching the game only through the main thread.
#include <atomic>
#include <thread>

#include "AdsFixture.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "ui/MainThreadDispatcher.h"

namespace kf::test {
namespace {

// Checks when advertisements may show, what a rewarded video gives back, and how the service's
// callbacks reach the game. The tests choose an outcome on the local mediation service, ask
// through the panel or the advertising component, close the view by hand and run frames. Callbacks
// only queue their effect on the main thread dispatcher, so a frame has to run before a result can
// be read. Rewards and dismissals are counted by the fixture's two actions, and reports are
// compared as text from the service's event log.
TEST_F(AdsTest, InterstitialsNeedAStageAboveOneNoRemoveAdsAndALoadedAdvertisement) {
  struct Case {
    const char* name;
    const char* removeAds;  // null: key missing
    int stage;
    AdOutcome outcome;
    bool ready;
    // A refusal for bought remove-ads or an early stage is silent; only a request that gets as far
    // as looking for an advertisement reports success or not_available.
    const char* reported;  // null: nothing reported
  } cases[] = {
      {"remove-ads bought", "True", 3, AdOutcome::Fill, false, nullptr},
      {"the first stages", nullptr, 1, AdOutcome::Fill, false, nullptr},
      {"stage 2, loaded", nullptr, 2, AdOutcome::Fill, true, "success"},
      {"stage 2, nothing loaded", "False", 2, AdOutcome::NoFill, false, "not_available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is written or deleted on each pass, so a value stored by an earlier case cannot
    // decide a later one.
    if (c.removeAds) Prefs::SetString(AdsComp::RemoveAdsKey, c.removeAds);
    else Prefs::DeleteKey(AdsComp::RemoveAdsKey);
    run.stage = c.stage;
    mediation().SetOutcome(c.outcome);
    const std::size_t before = mediation().loggedEvents().size();
    EXPECT_EQ(ads->IsInterstitialAdReady("StageComplete", true), c.ready);
    const auto& log = mediation().loggedEvents();
    // The log must grow by exactly one entry or by none. The fatal check also keeps the read of
    // the last entry below from running when the entry is absent.
    ASSERT_EQ(log.size(), before + (c.reported ? 1 : 0));
    if (c.reported) {
      EXPECT_EQ(std::get<std::string>(*log.back().params.Find("result")), c.reported);
    }
    // Readiness of rewarded videos follows the loaded outcome alone: in the first two cases it is
    // true although the interstitial was refused.
    EXPECT_TRUE(ads->IsRewardedAdReady("RewardAds_Keys", false) == (c.outcome != AdOutcome::NoFill))
        << "remove-ads never stops rewarded videos";
  }
}

TEST_F(AdsTest, TheStageCompleteInterstitialShowsWithoutPausingAndReportsWhenClosed) {
  run.stage = 4;
  panel->ShowInterstitial("StageComplete");
  ASSERT_TRUE(mediation().showing());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the game does not pause for interstitials";
  Seconds(5.2f);
  mediation().view()->Close();
  // The close is only queued until a frame runs; the watch event is logged after that.
  Step();
  // The comparison is on exact text: the connection is written as True in the first two events but
  // as 1 in the watch event.
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{
                            "video_ads_available:ad_type=interstitial,placement=StageComplete,result=success,connection=True,",
                            "video_ads_started:ad_type=interstitial,placement=StageComplete,result=start,connection=True,",
                            "video_ads_watch:ad_type=interstitial,placement=StageComplete,result=watched,connection=1,",
                        }));
}

TEST_F(AdsTest, ARewardedVideoEndsInTheRewardTheDismissOrNothing) {
  // A failed show still gives the reward, while a request that finds nothing runs neither action.
  // The watch result only tells a click from no click: a video closed early also reports watched,
  // though it ends in a dismissal.
  struct Case {
    const char* name;
    AdOutcome outcome;
    float closeAfter;  // seconds of real time; < 0: the view never shows
    int rewards, dismissals;
    const char* watched;  // the video_ads_watch result, null: none reported
  } cases[] = {
      {"watched to the end", AdOutcome::Fill, 5.2f, 1, 0, "watched"},
      {"closed early", AdOutcome::Fill, 2.0f, 0, 1, "watched"},
      {"clicked, then closed early", AdOutcome::Click, 2.0f, 0, 1, "clicked"},
      {"the show fails", AdOutcome::ShowFailure, -1, 1, 0, nullptr},
      {"nothing loaded", AdOutcome::NoFill, -1, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters belong to the fixture and would otherwise carry over from the case before.
    rewards = dismissals = 0;
    mediation().SetOutcome(c.outcome);
    const std::size_t before = AdEvents().size();
    AskForRewarded("RewardAds_SkipLevel");
    EXPECT_EQ(panel->noticeShown(), c.outcome == AdOutcome::NoFill)
        << "only a request that finds nothing to show says so";
    // With nothing loaded the refusal is immediate, so the panel and the time scale are checked
    // before any frame has run.
    if (c.outcome == AdOutcome::NoFill) {
      EXPECT_FALSE(panel->shown()) << "the panel closes at once";
      EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "and leaves the time scale alone";
    } else {
      EXPECT_TRUE(panel->shown());
    }
    if (c.closeAfter >= 0) {
      ASSERT_TRUE(mediation().showing());
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "game time stands still while the video plays";
      // These frames still advance real time, which the video runs on, although the game's time
      // scale is 0. 5.2 s is enough for the reward and 2 s is not.
      Seconds(c.closeAfter);
      mediation().view()->Close();
    }
    // One frame delivers the queued close or show failure, and game time runs again from there.
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // Together with the frame above this is 13 frames, about 0.22 s, still inside the wait. The
    // next 12 bring it to about 0.42 s, past the 0.3 s.
    Seconds(0.2f);
    EXPECT_EQ(rewards + dismissals, 0) << "nothing runs before 0.3 s of game time";
    Seconds(0.2f);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(dismissals, c.dismissals);
    EXPECT_FALSE(panel->shown());
    EXPECT_TRUE(panel->Placement.empty());
    EXPECT_FALSE(ads->RewardAction() || ads->DismissAction()) << "closing the panel clears both actions";
    const auto events = AdEvents();
    const std::string last = events.empty() ? "" : events.back();
    if (c.watched) {
      EXPECT_EQ(last, std::string("video_ads_watch:ad_type=rewarded,placement=RewardAds_SkipLevel,result=") +
                          c.watched + ",connection=1,");
    } else {
      // Searching backwards from position 0 can match only at the start of the text, so this
      // checks that the last event is not a watch event.
      EXPECT_EQ(last.rfind("video_ads_watch", 0), std::string::npos);
    }
    // Even a request that shows nothing must log something. This also makes sure the last event
    // read above belongs to this case and not to the one before.
    EXPECT_GT(events.size(), before);
  }
}

TEST_F(AdsTest, TheNoVideoNoticeLastsInRealTimeAndGoesWhenAVideoComes) {
  mediation().SetOutcome(AdOutcome::NoFill);
  // A notice timed in game time would never end at this scale.
  Time::SetTimeScale(0.0f);  // as on the failure panel: game time stands still
  AskForRewarded("RewardAds_ContinueStage");
  EXPECT_TRUE(panel->noticeShown());
  Seconds(AdLoadingPanel::NoticeSeconds - 0.5f);
  AskForRewarded("RewardAds_ContinueStage");  // tapped again: the notice starts over, one of it
  // Half a second past the end of the first notice but only 1 s into the second, so it is still up
  // only because the tap restarted the time.
  Seconds(1.0f);
  EXPECT_TRUE(panel->noticeShown());
  Seconds(AdLoadingPanel::NoticeSeconds);
  EXPECT_FALSE(panel->noticeShown());
  AskForRewarded("RewardAds_ContinueStage");
  EXPECT_TRUE(panel->noticeShown());
  mediation().SetOutcome(AdOutcome::Fill);
  // Gives the service frames to get a video ready under the new outcome before the next request.
  Step(2);
  AskForRewarded("RewardAds_ContinueStage");
  EXPECT_TRUE(panel->shown());
  EXPECT_FALSE(panel->noticeShown()) << "a video on its way takes the notice away";
  // The earlier requests found nothing and the last one is still under way, so neither action has
  // run.
  EXPECT_EQ(rewards + dismissals, 0);
}

TEST_F(AdsTest, ThePanelsCloseButtonGivesTheRewardUp) {
  AskForRewarded("RewardAds_Keys");
  // Long enough to earn the reward, so only the button press below can be what stops it.
  Seconds(5.2f);
  mediation().view()->Close();
  Step();
  panel->CloseAdButton->Press();  // within the 0.3 s
  // Well past the 0.3 s wait, so a reward still pending would have run by now.
  Seconds(1.0f);
  EXPECT_EQ(rewards + dismissals, 0) << "closing the panel cleared both actions";
  EXPECT_FALSE(panel->shown());
}

TEST_F(AdsTest, ALoadFailureAfterAnEarlyCloseDoesNotTurnItIntoAReward) {
  AskForRewarded("RewardAds_ContinueStage");
  Seconds(1.0f);
  // Closed after 1 s, too early for the reward, so the dismissal is the right ending.
  mediation().view()->Close();
  // The service fails to load the next video right after the close.
  mediation().FireOnServiceThread(AdCallback::RewardedFailedToLoad);
  // No frame has run since the close, so both callbacks are handled together afterwards. Waiting
  // here makes sure the failure has arrived before the frames run; otherwise it could come after
  // the checks.
  mediation().WaitForServiceThread();
  Seconds(1.0f);
  // A failed show gives the reward, but a failed load of the next video must not be taken for one.
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(dismissals, 1);
  // And one while no video was asked for leaves the game's time alone.
  Time::SetTimeScale(0.105f);
  mediation().FireOnServiceThread(AdCallback::RewardedFailedToLoad);
  mediation().FireOnServiceThread(AdCallback::InterstitialFailedToLoad);
  mediation().WaitForServiceThread();
  Seconds(0.5f);
  // A scale other than 1 is used so that a callback resetting the time to normal would be noticed.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.105f);
  EXPECT_EQ(rewards + dismissals, 1);
}

TEST_F(AdsTest, WithoutNetworkTheRequestReportsNotAvailableAndNoConnection) {
  mediation().SetOutcome(AdOutcome::NoFill);
  // The connection field follows the device's reachability, which is set apart from the mediation
  // outcome.
  root().device().SetReachability(Reachability::NotReachable);
  AskForRewarded("RewardAds_Keys");
  EXPECT_EQ(AdEvents().back(),
            "video_ads_available:ad_type=rewarded,placement=RewardAds_Keys,result=not_available,connection=False,");
}

TEST_F(AdsTest, ABannerIsReportedWithoutPlacementOrConnection) {
  ads->ShowBanner();
  EXPECT_TRUE(mediation().bannerShown());
  // The exact text shows that a banner event carries only its type and result.
  EXPECT_EQ(AdEvents().back(), "video_ads_watch:ad_type=banner,result=watched,");
  ads->HideBanner();
  EXPECT_FALSE(mediation().bannerShown());
}

TEST_F(AdsTest, ACallbackOnAnotherThreadTakesEffectOnlyInTheNextFrame) {
  ASSERT_NE(ads->rewardedResult(), "clicked");
  std::thread service([this] { ads->OnRewardedVideoClicked(); });
  // Joining first means the callback has fully returned, so an unchanged result below is due to
  // the queue and not to a thread that has not run yet. It also keeps the two threads from
  // touching the component at once.
  service.join();
  EXPECT_NE(ads->rewardedResult(), "clicked") << "the callback only queued its effect";
  EXPECT_EQ(MainThreadDispatcher::Pending(), 1u);
  Step();
  EXPECT_EQ(ads->rewardedResult(), "clicked");
}

TEST_F(AdsTest, TheAdvertisingOutlivesItsSceneAndASecondOneDestroysItself) {
  // Leaves a result on the first instance that a fresh one would not have, so the check after the
  // scene change can tell them apart.
  std::thread([this] { ads->OnInterstitialClicked(); }).join();
  Step();
  engine->scenes().ResetActive("Next");
  Instantiate(*AssetDatabase::Load<Template>("GameServices"));
  Step(2);
  EXPECT_EQ(AdsComp::Instance, ads);
  EXPECT_EQ(AdLoadingPanel::Instance, panel);
  EXPECT_EQ(FindObjectsOfType<AdsComp>().size(), 1u);
  EXPECT_EQ(ads->interstitialResult(), "clicked") << "the first keeps its state";
  // The service lookup must also still give the first panel, not the one that came with the second
  // template.
  EXPECT_EQ(services().FindService<IAdPanel>(), panel);
}

// Run under ThreadSanitizer by the tsan preset (see README.md).
TEST_F(AdsTest, AdCallbacksFromTheServiceThreadWhileTheMainThreadRunsFrames) {
  // The main thread no longer waits for each callback, so the two threads really overlap.
  mediation().SetWaitForCallbacks(false);
  const AdCallback kinds[] = {AdCallback::RewardedShown,        AdCallback::RewardedClicked,
                              AdCallback::RewardedFinished,     AdCallback::RewardedClosed,
                              AdCallback::RewardedShowFailed,   AdCallback::RewardedFailedToLoad,
                              AdCallback::InterstitialShown,    AdCallback::InterstitialClicked,
                              AdCallback::InterstitialClosed,   AdCallback::InterstitialShowFailed,
                              AdCallback::RewardedLoaded,       AdCallback::InterstitialExpired};
  constexpr int kCallbacks = 10000;
  for (int i = 0; i < kCallbacks; ++i) {
    // The twelve kinds take turns, so shows, closes and failures mix without forming proper video
    // sequences.
    mediation().FireOnServiceThread(kinds[i % std::size(kinds)]);
    // One frame per 50 callbacks, 200 in all, so the queue is emptied while new entries keep
    // coming in.
    if (i % 50 == 0) {
      ads->IsRewardedAdReady("RewardAds_Keys", true);  // the main thread keeps using the service
      Step();
    }
  }
  // The service thread has to finish before the last frames run, or late callbacks could still be
  // queued when the count is checked.
  mediation().WaitForServiceThread();
  Step(30);
  EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
  EXPECT_TRUE(ads->rewardedResult() == "watched" || ads->rewardedResult() == "clicked");
  // Shown callbacks without a matching close must not leave the game standing still.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace kf::test
