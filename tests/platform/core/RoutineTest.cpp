/*
 * Checks coroutines that wait on the engine's clock: routines owned by a component, and
 * free-standing tasks with cancellation. Nothing waits in real time; each Step advances the engine
 * by frames, 60 to the second, so the expected moments can be worked out in frames. Tolerances of
 * 1/30 s allow for two frames.
 */
#include "TestEngine.h"
#include "platform/time/Stopwatch.h"

namespace kf {
namespace {

// Both waits note their end on the unscaled clock, so scaled and real waits can be compared
// directly.
struct Waiter : Component {
  double doneAt = -1;
  int steps = 0;
  Routine WaitGame(float s) {
    co_await WaitSeconds{s};
    doneAt = Time::unscaledTime();
  }
  Routine WaitReal(float s) {
    co_await WaitRealtime{s};
    doneAt = Time::unscaledTime();
  }
  Routine Counter() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
  Routine Inner() {
    co_await WaitSeconds{0.5f};
    ++steps;
  }
  Routine Outer() {
    co_await Inner();
    co_await Inner();
    doneAt = Time::time();
  }
};

using RoutineTest = test::EngineTest;

TEST_F(RoutineTest, GameTimeWaitStretchesUnderSlowMotionRealTimeDoesNot) {
  auto* a = Create()->AddComponent<Waiter>();
  auto* b = Create()->AddComponent<Waiter>();
  Step(1, 0);
  Time::SetTimeScale(0.1f);
  a->StartRoutine(a->WaitGame(1.0f));
  b->StartRoutine(b->WaitReal(1.0f));
  // Twelve real seconds. At a tenth of the speed one game second takes ten of them, while the
  // real-time wait ends after one.
  Step(12 * 60);
  EXPECT_NEAR(b->doneAt, 1.0, 1.0 / 30);
  EXPECT_NEAR(a->doneAt, 10.0, 1.0 / 30);
}

TEST_F(RoutineTest, NestedRoutinesRunInSequence) {
  auto* w = Create()->AddComponent<Waiter>();
  Step(1, 0);
  w->StartRoutine(w->Outer());
  // At 59 frames, about 0.98 s, only the first half-second wait is over; the second ends at about
  // 1.0 s.
  Step(59);
  EXPECT_EQ(w->steps, 1);
  Step(2);
  EXPECT_EQ(w->steps, 2);
  EXPECT_NEAR(w->doneAt, 1.0, 1.0 / 30);
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectOrHandle) {
  GameObject* go = Create();
  auto* w = go->AddComponent<Waiter>();
  RoutineHandle h = w->StartRoutine(w->Counter());
  EXPECT_EQ(w->steps, 1);  // ran at once to its first wait
  Step(3);
  EXPECT_EQ(w->steps, 4);
  // Four steps are one at the start plus three frames. Activating the object again does not revive
  // the loop, so the count stays at 4.
  go->SetActive(false);  // deactivation stops routines for good
  go->SetActive(true);
  Step(3);
  EXPECT_EQ(w->steps, 4);
  EXPECT_FALSE(h.running());

  h = w->StartRoutine(w->Counter());
  Step(2);
  h.Stop();
  const int at = w->steps;
  Step(2);
  EXPECT_EQ(w->steps, at);

  w->StartRoutine(w->Counter());
  Destroy(go);
  Step(3);
  EXPECT_EQ(engine->routines().count(), 0u);
}

TEST_F(RoutineTest, WaitUntilSeesTheConditionEachFrame) {
  auto* w = Create()->AddComponent<Waiter>();
  bool flag = false;
  int after = 0;
  // The coroutine reaches its captures through this lambda object, so it is kept in a variable
  // that outlives the steps below.
  auto r = [&]() -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    ++after;
  };
  w->StartRoutine(r());
  Step(5);
  EXPECT_EQ(after, 0);
  flag = true;
  Step();
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, StopwatchReadsTheEngineClock) {
  Stopwatch sw = Stopwatch::StartNew();
  Step(30);
  EXPECT_NEAR(sw.ElapsedSeconds(), 0.5, 1e-9);
  sw.Stop();
  Step(30);
  EXPECT_NEAR(sw.ElapsedMilliseconds(), 500, 1);
}

// The result is written through a reference, so the variable must outlive the task.
Task<void> DelayThenSet(int& out, double s, CancellationToken ct) {
  co_await Delay(s, ct);
  out = 1;
}
Task<int> Sum(int a, int b) {
  co_await Yield();
  co_return a + b;
}

TEST_F(RoutineTest, TasksResumeOnLaterFramesAndCancel) {
  int a = 0, b = 0;
  CancellationTokenSource cts;
  auto ta = DelayThenSet(a, 0.5, {});
  auto tb = DelayThenSet(b, 0.5, cts.Token());
  tb.Forget();
  Step(10);
  // Cancelled after 10 of the 30 frames the delay needs, so b is never set. The other task was
  // given a default token and runs to its end.
  cts.Cancel();
  Step(40);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(tb.IsCanceled());
  EXPECT_TRUE(ta.IsCompleted());

  int total = 0;
  // The lambda must outlive its coroutine: the frame refers to its captures.
  auto body = [&]() -> Task<void> {
    int x = co_await Sum(1, 2);
    int y = co_await Sum(3, 4);
    total = x + y;
  };
  auto both = body();
  EXPECT_FALSE(both.IsCompleted());
  Step(3);
  EXPECT_EQ(total, 10);
}

TEST_F(RoutineTest, WhenAllWaitsForEveryTask) {
  int a = 0, b = 0;
  // The waits take about 12 and 36 frames: after 20 only the first is done, after 50 both are.
  auto all = WhenAll(DelayThenSet(a, 0.2, {}), DelayThenSet(b, 0.6, {}));
  Step(20);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(all.IsCompleted());
  Step(30);
  EXPECT_TRUE(all.IsCompleted());
  EXPECT_EQ(b, 1);
}

}  // namespace
}  // namespace kf
