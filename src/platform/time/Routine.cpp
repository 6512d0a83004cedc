/*
 * Drives coroutines frame by frame. Start runs a routine to its first wait; a co_await that has to
 * suspend records its wait in the promise, and Tick later finds the innermost promise of each
 * chain, tests that wait and resumes it. Stopping only sets a flag: frames are destroyed in
 * Cleanup, which Start and Stop put off while a pass or a resume is under way, so no coroutine is
 * destroyed while it runs. Waits read Time, so a state and a clock must be bound first.
 */
#include "platform/time/Routine.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace kf {
namespace {
// Not owned. While it is null, a RoutineHandle reports not running and its Stop only clears its
// own id.
RoutineScheduler* g_current = nullptr;

std::int64_t Frame() { return Time::frameCount(); }
}  // namespace

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { g_current = s; }

// Logs and swallows the error. The coroutine then reaches its final suspend and counts as done, so
// an outer routine awaiting it goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine stopped by an error: ", e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown error");
  }
}

using Aw = Routine::promise_type::Awaiter;

Aw Routine::promise_type::await_transform(NextFrame) {
  kind = detail::WaitKind::Frame;
  frame = Frame();
  return {false};
}
Aw Routine::promise_type::await_transform(WaitSeconds w) {
  kind = detail::WaitKind::Seconds;
  frame = Frame();
  until = Time::time() + w.seconds;
  return {false};
}
Aw Routine::promise_type::await_transform(WaitRealtime w) {
  // until is shared with the game-time wait; kind tells Ready which time to compare it with.
  kind = detail::WaitKind::Realtime;
  frame = Frame();
  until = Time::clock().Now() + w.seconds;
  return {false};
}
Aw Routine::promise_type::await_transform(WaitUntil w) {
  // A condition that already holds costs no frame. An empty one does suspend, and Ready lets it go
  // on in the next frame.
  if (w.condition && w.condition()) return {true};
  kind = detail::WaitKind::Until;
  frame = Frame();
  condition = std::move(w.condition);
  return {false};
}
Aw Routine::promise_type::await_transform(WaitWhile w) {
  if (!w.condition || !w.condition()) return {true};
  kind = detail::WaitKind::While;
  frame = Frame();
  condition = std::move(w.condition);
  return {false};
}
// Takes the nested frame over from the Routine object. If it ends without waiting it is destroyed
// here and the outer routine never suspends; otherwise the child link keeps it, for Resume or
// DestroyChain to destroy.
Aw Routine::promise_type::await_transform(Routine&& c) {
  Handle h = c.Release();
  if (!h) return {true};
  h.promise().state = state;
  h.promise().parent = Handle::from_promise(*this);
  h.resume();  // a nested routine starts at once, like the outer one did
  if (h.done()) {
    h.destroy();
    return {true};
  }
  kind = detail::WaitKind::Child;
  child = h;
  return {false};
}

bool RoutineHandle::running() const {
  return id_ != 0 && RoutineScheduler::Current() && RoutineScheduler::Current()->IsRunning(id_);
}
void RoutineHandle::Stop() {
  if (id_ != 0 && RoutineScheduler::Current()) RoutineScheduler::Current()->Stop(id_);
  id_ = 0;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::function<bool()> ownerMayRun) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto st = std::make_unique<RoutineState>();
  // Ids count up from 1 and are not reused, so an old handle cannot match a later routine, and 0
  // can mean none.
  st->id = nextId_++;
  st->top = h;
  st->owner = owner;
  st->ownerMayRun = std::move(ownerMayRun);
  h.promise().state = st.get();
  RoutineState* raw = st.get();
  routines_.push_back(std::move(st));
  // Runs at once up to its first wait.
  RoutineState* prev = resuming_;
  // Saved and restored because a routine may start another: the inner Start then sees resuming_
  // still set afterwards and leaves Cleanup alone.
  resuming_ = raw;
  h.resume();
  resuming_ = prev;
  // The vector may have grown meanwhile; find the state again by id.
  std::uint64_t id = raw->id;
  if (h.done()) raw->finished = true;
  if (!ticking_ && !resuming_) Cleanup();
  // A routine that never waits is finished by now, so the caller gets an empty handle.
  return RoutineHandle(IsRunning(id) ? id : 0);
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  for (auto& r : routines_)
    if (r->id == id) return !r->finished;
  return false;
}

// A routine that stops itself still runs on to its next suspension; the flag only prevents later
// resumes.
void RoutineScheduler::Stop(std::uint64_t id) {
  for (auto& r : routines_)
    if (r->id == id) r->finished = true;
  if (!ticking_ && !resuming_) Cleanup();
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->finished = true;
  if (!ticking_ && !resuming_) Cleanup();
}

void RoutineScheduler::StopAll() {
  for (auto& r : routines_) r->finished = true;
  if (!resuming_) Cleanup();
}

std::size_t RoutineScheduler::count() const {
  std::size_t n = 0;
  for (auto& r : routines_) n += r->finished ? 0 : 1;
  return n;
}

// Collects the handles first, since each child link lives in a promise about to be destroyed, then
// destroys innermost first, as a nested routine may refer to locals of the outer one.
void RoutineScheduler::DestroyChain(Routine::Handle top) {
  std::vector<Routine::Handle> chain;
  for (Routine::Handle h = top; h; h = h.promise().child) chain.push_back(h);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

void RoutineScheduler::Cleanup() {
  std::vector<std::unique_ptr<RoutineState>> dead;
  for (auto& r : routines_)
    if (r->finished) dead.push_back(std::move(r));
  // The list is put in order before any frame is destroyed: destructors of a routine's locals may
  // call back into the scheduler.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return !r; });
  for (auto& d : dead) DestroyChain(d->top);
}

bool RoutineScheduler::Ready(Routine::promise_type& p) const {
  // A wait made in frame 10 is not over before frame 11, so even WaitSeconds{0} gives up one
  // frame.
  if (p.kind != detail::WaitKind::None && Time::frameCount() <= p.frame) return false;
  switch (p.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::Frame: return true;
    case detail::WaitKind::Seconds: return Time::time() >= p.until;
    case detail::WaitKind::Realtime: return Time::clock().Now() >= p.until;
    case detail::WaitKind::Until: return !p.condition || p.condition();
    case detail::WaitKind::While: return !p.condition || !p.condition();
    case detail::WaitKind::Child: return false;
  }
  return false;
}

void RoutineScheduler::Resume(RoutineState& s) {
  // The innermost routine of the chain is the one waiting.
  Routine::Handle leaf = s.top;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!Ready(leaf.promise())) return;
  RoutineState* prev = resuming_;
  resuming_ = &s;
  for (;;) {
    leaf.promise().kind = detail::WaitKind::None;
    leaf.resume();
    if (s.finished) break;  // stopped from inside
    if (!leaf.done()) break;
    // Read before the leaf is destroyed, because the link is stored in the leaf's own promise.
    Routine::Handle parent = leaf.promise().parent;
    if (!parent) {
      s.finished = true;
      break;
    }
    leaf.destroy();
    // Without this, the walk to the leaf and DestroyChain would follow a destroyed handle.
    parent.promise().child = {};
    leaf = parent;  // the outer routine goes on in the same frame
  }
  resuming_ = prev;
}

void RoutineScheduler::Tick() {
  ticking_ = true;
  // Routines started during the pass are appended past n; Start has already run them to their
  // first wait.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineState* s = routines_[i].get();
    if (s->finished) continue;
    // Asked on every pass, even while the wait is not over yet.
    if (s->ownerMayRun && !s->ownerMayRun()) {
      s->finished = true;
      continue;
    }
    Resume(*s);
  }
  ticking_ = false;
  Cleanup();
}

}  // namespace kf
