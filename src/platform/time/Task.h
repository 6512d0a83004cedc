#pragma once
// Asynchronous tasks with cancellation, on the same main-thread scheduler as
// routines. A Task starts at once when called and resumes on the main thread:
//
//   Task<void> ShowRewards(CancellationToken ct) {
//     co_await Delay(0.5, ct);            // real time
//     co_await WhenAll(std::move(a), std::move(b));
//   }
//
// A cancelled wait ends the task with TaskCanceled; awaiting a failed task
// rethrows its error. A task nobody awaits logs its error and is forgotten.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kf {

struct TaskCanceled : std::runtime_error {
  TaskCanceled() : std::runtime_error("task canceled") {}
};

class CancellationTokenSource;

class CancellationToken {
 public:
  CancellationToken() = default;
  bool IsCancellationRequested() const { return state_ && state_->canceled; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceled();
  }
  static CancellationToken None() { return {}; }

 private:
  friend class CancellationTokenSource;
  struct State {
    bool canceled = false;
  };
  explicit CancellationToken(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<CancellationToken::State>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  void Cancel() { state_->canceled = true; }
  bool IsCancellationRequested() const { return state_->canceled; }

 private:
  std::shared_ptr<CancellationToken::State> state_;
};

namespace detail {
struct TaskStateBase {
  bool done = false;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  bool awaited = false;
};
template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

void ReportUnobservedTaskError(std::exception_ptr e);

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto st = h.promise().state;
      st->done = true;
      h.destroy();
      if (st->error && !st->awaited) ReportUnobservedTaskError(st->error);
      if (st->continuation) return st->continuation;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->error = std::current_exception(); }
};
}  // namespace detail

template <class T = void>
class Task {
 public:
  struct promise_type : detail::TaskPromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    template <class V>
    void return_value(V&& v) {
      this->state->value = std::forward<V>(v);
    }
  };
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}
  bool IsCompleted() const { return state_->done; }
  bool IsFaulted() const { return state_->done && state_->error; }

  bool await_ready() const { return state_->done; }
  void await_suspend(std::coroutine_handle<> h) {
    state_->awaited = true;
    state_->continuation = h;
  }
  T await_resume() {
    if (state_->error) std::rethrow_exception(state_->error);
    return std::move(*state_->value);
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
class Task<void> {
 public:
  struct promise_type : detail::TaskPromiseBase<void> {
    Task get_return_object() { return Task(this->state); }
    void return_void() {}
  };
  explicit Task(std::shared_ptr<detail::TaskState<void>> s) : state_(std::move(s)) {}
  bool IsCompleted() const { return state_->done; }
  bool IsFaulted() const { return state_->done && state_->error; }
  bool IsCanceled() const;

  bool await_ready() const { return state_->done; }
  void await_suspend(std::coroutine_handle<> h) {
    state_->awaited = true;
    state_->continuation = h;
  }
  void await_resume() {
    if (state_->error) std::rethrow_exception(state_->error);
  }
  // Marks the task as looked after: its errors are not reported as unobserved.
  void Forget() { state_->awaited = true; }

 private:
  std::shared_ptr<detail::TaskState<void>> state_;
};

// Waits on the main thread: real-time seconds, or the next frame.
struct DelayAwaiter {
  double seconds;
  CancellationToken token;
  bool frameOnly = false;
  bool canceled = false;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {
    if (canceled || token.IsCancellationRequested()) throw TaskCanceled();
  }
};
inline DelayAwaiter Delay(double seconds, CancellationToken token = {}) { return {seconds, token}; }
inline DelayAwaiter DelayMs(int ms, CancellationToken token = {}) { return {ms / 1000.0, token}; }
inline DelayAwaiter Yield(CancellationToken token = {}) { return {0, token, true}; }

Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class... T>
Task<void> WhenAll(Task<void> a, T... rest) {
  std::vector<Task<void>> v;
  v.push_back(std::move(a));
  (v.push_back(std::move(rest)), ...);
  return WhenAll(std::move(v));
}

// The pending waits of every task; resumed by the engine once per frame.
class TaskScheduler {
 public:
  void Schedule(std::coroutine_handle<> h, double dueRealtime, bool frameOnly, DelayAwaiter* awaiter);
  void Tick(double nowRealtime, std::int64_t frame);
  // Ends every pending wait with TaskCanceled, so suspended tasks unwind.
  void CancelAll();
  std::size_t pending() const { return waits_.size(); }
  static TaskScheduler* Current();
  static void SetCurrent(TaskScheduler* s);

 private:
  struct Wait {
    std::coroutine_handle<> h;
    double due;
    std::int64_t frame;
    bool frameOnly;
    DelayAwaiter* awaiter;
  };
  std::vector<Wait> waits_;
  std::int64_t lastFrame_ = 0;
};

}  // namespace kf
