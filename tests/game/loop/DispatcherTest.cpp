// The main-thread dispatcher: actions queued from other threads run on the
// main thread, in the next frame's update, in order.
#include <atomic>
#include <thread>

#include "TestEngine.h"
#include "platform/log/Log.h"
#include "ui/MainThreadDispatcher.h"

namespace kf {
namespace {

class DispatcherTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // The queue is static and outlives a test. An action left over from an earlier one would refer
    // to local variables that no longer exist.
    MainThreadDispatcher::ClearQueue();
  }
  void TearDown() override {
    MainThreadDispatcher::ClearQueue();
    test::EngineTest::TearDown();
  }
};

TEST_F(DispatcherTest, ActionsFromOtherThreadsRunOnTheMainThreadInOrder) {
  Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> ran;
  // Atomic because an action run on the wrong thread would write it from there.
  std::atomic<bool> offMain{false};
  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        MainThreadDispatcher::Enqueue([&, t, i] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          // The number carries both the thread and the position: thread 2, action 10 gives 510,
          // and 510 / 250 gives back 2.
          ran.push_back(t * kEach + i);  // only the main thread touches `ran`
        });
    });
  // All threads finish before the checks, so the full 1000 actions are queued and none is added
  // during the step.
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the next frame's update";
  EXPECT_EQ(MainThreadDispatcher::Pending(), static_cast<std::size_t>(kThreads * kEach));

  Step();
  // A single frame runs the whole queue, however long it is.
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_FALSE(offMain);
  // Each thread's actions keep the order they were queued in.
  std::vector<int> last(kThreads, -1);
  for (int v : ran) {
    const int t = v / kEach;
    // Actions of different threads may be mixed in any way; the order is checked within each
    // thread.
    EXPECT_GT(v, last[static_cast<std::size_t>(t)]);
    last[static_cast<std::size_t>(t)] = v;
  }
}

TEST_F(DispatcherTest, AnActionMayQueueMoreWorkWhichRunsNextFrame) {
  Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
  std::vector<std::string> ran;
  MainThreadDispatcher::Enqueue([&] {
    ran.push_back("first");
    // Queued while the queue is being worked off. Waiting for the next frame keeps an action that
    // queues itself again from holding up the current one for ever.
    MainThreadDispatcher::Enqueue([&] { ran.push_back("later"); });
  });
  // Placed between two others to show that an exception is logged and does not stop the actions
  // behind it.
  MainThreadDispatcher::Enqueue([&] { throw std::runtime_error("broken callback"); });
  MainThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
  LogCapture log;
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(log.Contains("broken callback", LogLevel::Error));
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "later"}));
}

TEST_F(DispatcherTest, WithoutADispatcherInstanceReportsAnErrorAndWorkWaits) {
  LogCapture log;
  EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("could not be found", LogLevel::Error));
  int ran = 0;
  // Enqueue needs no dispatcher in the scene: the action is held in the static queue, and the
  // three frames below leave it there.
  std::thread([&] { MainThreadDispatcher::Enqueue([&] { ++ran; }); }).join();
  Step(3);
  EXPECT_EQ(ran, 0);
  // The next scene's dispatcher picks it up.
  Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
  EXPECT_NE(MainThreadDispatcher::Instance(), nullptr);
  Step();
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace kf
