// The time control: the 15-step change, the lock, the smooth glide after a
// launch, and the physics step that must follow every time-scale change.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "AudioScenarios.h"
#include "TestEngine.h"
#include "core/GameTimer.h"
#include "core/TimeControll.h"
#include "core/TimerStage.h"
#include "platform/time/Time.h"
#include "audio/IAudioCues.h"
#include "core/Pause.h"

namespace kf {
namespace {

// Runs a function in its first Update: calls made inside a frame, as game code makes them.
struct CallOnce : Component {
  std::function<void()> fn;
  void Update() override {
    if (fn) std::exchange(fn, nullptr)();
  }
};

class TimeControllTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Pause::IsPause = false;
    tc = Create("Time")->AddComponent<TimeControll>();
  }
  void TearDown() override {
    Pause::IsPause = false;
    EngineTest::TearDown();
  }
  TimeControll* tc = nullptr;
};

TEST_F(TimeControllTest, StepChangeRisesInFifteenEqualStepsAndEndsExactlyAtOne) {
  TimeControll::SetScaleAndStep(TimeControll::SlowTime);
  // The step change starts from the value this component last set.
  tc->ChannelTimeTo(TimeControll::SlowTime);
  Step(20);
  ASSERT_FLOAT_EQ(Time::timeScale(), TimeControll::SlowTime);

  tc->ChannelTimeTo(1.0f);
  // The first step is taken at once, then one step per wait of 0.003 game seconds (one frame here).
  std::vector<float> seen{Time::timeScale()};
  for (int i = 0; i < 30 && tc->stepChangeRunning(); ++i) {
    Step();
    if (Time::timeScale() != seen.back()) seen.push_back(Time::timeScale());
  }
  ASSERT_EQ(seen.size(), 15u);
  const float step = (1.0f - TimeControll::SlowTime) / 15.0f;
  for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], TimeControll::SlowTime + step * (k + 1), 1e-5f);
  EXPECT_EQ(Time::timeScale(), 1.0f);  // exactly
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(tc->stepChangeRunning());
}

TEST_F(TimeControllTest, StepsStallWhileTheGameIsPaused) {
  bool& paused = Pause::IsPause;
  tc->ChannelTimeTo(0.5f);
  const float afterFirst = Time::timeScale();
  paused = true;
  Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), afterFirst);
  EXPECT_TRUE(tc->stepChangeRunning());
  paused = false;
  Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
}

TEST_F(TimeControllTest, LockDropsRequestsAndTheyStayDroppedAfterUnlocking) {
  TimeControll::SetScaleAndStep(0.3f);
  tc->PauseTimeControl();
  tc->ChannelTimeTo(1.0f);
  Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  tc->UnpauseTimeControl();
  Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);  // not queued
  tc->ChannelTimeTo(1.0f);
  Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeControllTest, LockStopsRunningChangesWhereTheyAre) {
  tc->ChangeTimeScaleSmoothly(1.0f, TimeControll::SlowTime, 1.0f);
  Step(10);
  const float mid = Time::timeScale();
  ASSERT_LT(mid, 1.0f);
  tc->PauseTimeControl();
  Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), mid);
  EXPECT_FALSE(tc->smoothChangeRunning());
}

TEST_F(TimeControllTest, SmoothChangeJumpsToFromThenGlidesLinearlyInGameTime) {
  TimeControll::SetScaleAndStep(0.2f);
  Step();
  const float duration = 0.5f;
  // Called from a frame update, as the hero's release does.
  auto* caller = Create("Caller")->AddComponent<CallOnce>();
  caller->fn = [&] { tc->ChangeTimeScaleSmoothly(1.0f, TimeControll::SlowTime, duration); };
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Follow the glide frame by frame against the remaining time it counts down.
  float r = duration - 0.2f / 60.0f;  // the first pass counts the calling frame's (slow) delta
  float prev = 1.0f;
  int frames = 0;
  while (tc->smoothChangeRunning() && frames < 1000) {
    Step();
    ++frames;
    if (!tc->smoothChangeRunning()) break;
    const float expected = 1.0f + (TimeControll::SlowTime - 1.0f) * (1.0f - r / duration);
    EXPECT_NEAR(Time::timeScale(), expected, 1e-4f) << "frame " << frames;
    EXPECT_LE(Time::timeScale(), prev);
    EXPECT_NEAR(Time::fixedDeltaTime(), Time::timeScale() * 0.02f, 1e-7f);
    prev = Time::timeScale();
    r -= Time::deltaTime();
  }
  EXPECT_GT(frames, 30);  // slowing down stretches the glide in real time
  EXPECT_GT(Time::timeScale(), TimeControll::SlowTime);  // the last value stops one step short
  EXPECT_LT(Time::timeScale(), TimeControll::SlowTime + 0.05f);
}

TEST_F(TimeControllTest, SecondInstanceDestroysItselfAndPitchFollowsTheTarget) {
  auto* second = Create("Time2")->AddComponent<TimeControll>();
  Step();
  EXPECT_EQ(TimeControll::Singleton, tc);
  EXPECT_EQ(scene().Find("Time2"), nullptr);
  (void)second;

  struct Pitch final : test::CountingAudio {
    std::vector<bool> slowed;
    void SetSlowedPitch(bool s) override { slowed.push_back(s); }
  } audio;
  engine->services().Override<IAudioCues>(&audio);
  std::vector<bool>& pitch = audio.slowed;
  tc->ChannelTimeTo(0.5f);
  tc->ChannelTimeTo(1.0f);
  EXPECT_EQ(pitch, (std::vector<bool>{true, false}));
}

TEST_F(TimeControllTest, CountdownRunsInRealTimeEvenWhenSlowed) {
  TimeControll::SetScaleAndStep(TimeControll::SlowTime);
  Game::Timer timer(5.0f);
  int elapsed = 0;
  timer.Elapsed.Add([&] { ++elapsed; });
  timer.Start();
  EXPECT_TRUE(timer.IsRunning);
  Step(290);  // 4.83 s
  EXPECT_EQ(elapsed, 0);
  Step(15);
  EXPECT_EQ(elapsed, 1);
  EXPECT_FALSE(timer.IsRunning);
}

TEST_F(TimeControllTest, StageTimerReadsRealMilliseconds) {
  TimerStage::StartRecord();
  TimeControll::SetScaleAndStep(0.1f);
  Step(90);  // 1.5 real seconds
  EXPECT_NEAR(TimerStage::GetRecrodS(), 1.5f, 0.002f);
  TimerStage::StartRecord();
  EXPECT_FLOAT_EQ(TimerStage::GetRecrodS(), 0.0f);
}

}  // namespace
}  // namespace kf
