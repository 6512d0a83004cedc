#include "platform/time/Task.h"

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace kf {
namespace {
TaskScheduler* g_tasks = nullptr;
}

TaskScheduler* TaskScheduler::Current() { return g_tasks; }
void TaskScheduler::SetCurrent(TaskScheduler* s) { g_tasks = s; }

void detail::ReportUnobservedTaskError(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const TaskCanceled&) {
    // Cancellation is how a task is told to stop; nothing to report.
  } catch (const std::exception& ex) {
    Log::Error("task failed: ", ex.what());
  } catch (...) {
    Log::Error("task failed with an unknown error");
  }
}

bool Task<void>::IsCanceled() const {
  if (!state_->done || !state_->error) return false;
  try {
    std::rethrow_exception(state_->error);
  } catch (const TaskCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
  TaskScheduler* s = TaskScheduler::Current();
  if (!s) {
    // No engine running: nothing will ever resume us, so end the wait as cancelled.
    canceled = true;
    h.resume();
    return;
  }
  s->Schedule(h, Time::clock().Now() + seconds, frameOnly, this);
}

void TaskScheduler::Schedule(std::coroutine_handle<> h, double due, bool frameOnly, DelayAwaiter* awaiter) {
  waits_.push_back({h, due, Time::frameCount(), frameOnly, awaiter});
}

void TaskScheduler::Tick(double now, std::int64_t frame) {
  // Resuming may schedule new waits; those wait for a later tick.
  std::vector<Wait> due;
  std::vector<Wait> keep;
  for (auto& w : waits_) {
    const bool canceled = w.awaiter->token.IsCancellationRequested();
    const bool ready = frame > w.frame && (w.frameOnly || now >= w.due);
    if (canceled || ready) due.push_back(w);
    else keep.push_back(w);
  }
  waits_ = std::move(keep);
  for (auto& w : due) w.h.resume();
}

void TaskScheduler::CancelAll() {
  // Repeat: unwinding tasks may start new waits of their own.
  for (int guard = 0; guard < 100 && !waits_.empty(); ++guard) {
    auto all = std::move(waits_);
    waits_.clear();
    for (auto& w : all) {
      w.awaiter->canceled = true;
      w.h.resume();
    }
  }
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace kf
