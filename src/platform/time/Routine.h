#pragma once
// Timed behaviour as C++20 coroutines, resumed by the engine once per frame
// (step 4 of the frame). A routine runs at once up to its first wait:
//
//   Routine Blink() {
//     for (int i = 0; i < 3; ++i) { SetVisible(false); co_await WaitSeconds{0.1f}; ... }
//   }
//   StartRoutine(Blink());
//
// Waits: NextFrame{}, WaitSeconds{s} (game time), WaitRealtime{s} (real time),
// WaitUntil{pred}, WaitWhile{pred}, and co_await another Routine (runs it and
// waits for it to finish). A routine stops when stopped through its handle, or
// when its owner may no longer run it (a component: destroyed or deactivated).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kf {

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

class Routine;
struct RoutineState;

namespace detail {
enum class WaitKind { None, Frame, Seconds, Realtime, Until, While, Child };
}

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set when started by the scheduler
    detail::WaitKind kind = detail::WaitKind::None;
    double until = 0;
    std::int64_t frame = 0;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;  // nested routine we wait on
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealtime w);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(WaitWhile w);
    Awaiter await_transform(Routine&& child);
    Awaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// What a started routine is; owned by the scheduler.
struct RoutineState {
  std::uint64_t id = 0;
  Routine::Handle top;  // outermost coroutine; the innermost running one hangs off its child chain
  const void* owner = nullptr;                // identity only: StopOwnedBy compares it
  std::function<bool()> ownerMayRun;          // false once the owner is gone or inactive
  bool finished = false;
};

// Names a running routine; empty once it finished or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  bool running() const;
  explicit operator bool() const { return running(); }
  void Stop();
  bool operator==(const RoutineHandle& o) const { return id_ == o.id_; }

 private:
  std::uint64_t id_ = 0;
};

// Resumes routines; one per Engine.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine to its first wait. Before every resume `ownerMayRun` is asked
  // and a false answer ends the routine; an owner-less routine lives until it ends.
  RoutineHandle Start(Routine routine, const void* owner = nullptr, std::function<bool()> ownerMayRun = {});
  void Stop(std::uint64_t id);
  void StopOwnedBy(const void* owner);
  bool IsRunning(std::uint64_t id) const;
  // One pass: resumes every routine whose wait is over (frame step 4).
  void Tick();
  void StopAll();
  std::size_t count() const;

  static RoutineScheduler* Current();
  static void SetCurrent(RoutineScheduler* s);

 private:
  void Resume(RoutineState& s);
  void Cleanup();
  bool Ready(Routine::promise_type& p) const;
  static void DestroyChain(Routine::Handle top);
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::uint64_t nextId_ = 1;
  bool ticking_ = false;
  RoutineState* resuming_ = nullptr;
};

}  // namespace kf
