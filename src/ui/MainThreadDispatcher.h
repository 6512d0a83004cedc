#pragma once
// Runs actions handed over from other threads on the main thread, in the next
// frame's update, in the order they were queued. The ad-mediation service calls
// back on its own threads; its listener only queues the follow-up work here.
//
// What must stay true: the queue's mutex is the only lock of the game, and only
// Enqueue may be called off the main thread. Enqueue touches nothing but the
// queue (never the scene, never a dispatcher object that may be going away),
// and actions run outside the lock, so an action may queue more work (it runs
// next frame) without deadlocking.
#include <functional>

#include "platform/scene/Component.h"

namespace kf {

class MainThreadDispatcher final : public Component {
 public:
  using Action = std::function<void()>;

  // The dispatcher object of the scene; logs an error and returns null when the
  // scene has none. Main thread only.
  static MainThreadDispatcher* Instance();
  // Callable from any thread. Actions queued while no dispatcher exists run in
  // the first frame a dispatcher updates.
  static void Enqueue(Action action);
  // Number of actions waiting (tests, diagnostics).
  static std::size_t Pending();
  // Drops every waiting action (tests).
  static void ClearQueue();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Runs every action queued so far, in order; a throwing action is logged and
  // the rest still run.
  static void RunPending();

 private:
  static MainThreadDispatcher* instance_;
};

}  // namespace kf
