// The main-thread dispatcher: what a queued action costs from the ad service's
// thread to its run in the frame, alone and with four threads queueing at once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/MainThreadDispatcher.h"

namespace {

void BM_DispatcherEnqueueAndRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) kf::MainThreadDispatcher::Enqueue([&ran] { ++ran; });
    kf::MainThreadDispatcher::RunPending();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DispatcherEnqueueAndRun)->Arg(1)->Arg(100)->Arg(1000);

// Four service threads queue while the main thread drains every "frame".
void BM_DispatcherContended(benchmark::State& state) {
  std::atomic<bool> stop{false};
  std::atomic<long long> queued{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      while (!stop) {
        kf::MainThreadDispatcher::Enqueue([] {});
        ++queued;
      }
    });
  for (auto _ : state) kf::MainThreadDispatcher::RunPending();
  stop = true;
  for (auto& th : threads) th.join();
  kf::MainThreadDispatcher::ClearQueue();
  state.counters["queued/s"] = benchmark::Counter(static_cast<double>(queued.load()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DispatcherContended)->UseRealTime()->MinTime(0.2);

}  // namespace
