/*
 * Hands work from other threads to the main thread through one mutex-guarded queue shared by the
 * whole process. Enqueue appends under the lock; the registered dispatcher's Update calls
 * RunPending, which takes the whole queue away in one swap and runs the actions unlocked. Awake
 * and OnDestroy affect only which object drains the queue, not what it holds.
 */
#include "ui/MainThreadDispatcher.h"

#include <deque>
#include <exception>
#include <mutex>

#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(MainThreadDispatcher);

namespace {
// Process-wide so that a callback arriving during a scene change is kept, not
// lost with the old scene's dispatcher.
std::mutex& QueueLock() {
  static std::mutex m;
  return m;
}
std::deque<MainThreadDispatcher::Action>& Queue() {
  static std::deque<MainThreadDispatcher::Action> q;
  return q;
}
}  // namespace

MainThreadDispatcher* MainThreadDispatcher::instance_ = nullptr;

MainThreadDispatcher* MainThreadDispatcher::Instance() {
  if (!instance_) Log::Error("MainThreadDispatcher: the dispatcher object could not be found in the scene");
  return instance_;
}

void MainThreadDispatcher::Enqueue(Action action) {
  // An empty std::function would throw bad_function_call when run, so it is not queued.
  if (!action) return;
  std::lock_guard<std::mutex> lock(QueueLock());
  Queue().push_back(std::move(action));
}

std::size_t MainThreadDispatcher::Pending() {
  std::lock_guard<std::mutex> lock(QueueLock());
  return Queue().size();
}

void MainThreadDispatcher::ClearQueue() {
  std::lock_guard<std::mutex> lock(QueueLock());
  Queue().clear();
}

void MainThreadDispatcher::Awake() { SingletonOverwrite(instance_, this); }

void MainThreadDispatcher::OnDestroy() { SingletonClear(instance_, this); }

void MainThreadDispatcher::Update() {
  if (instance_ == this) RunPending();
}

void MainThreadDispatcher::RunPending() {
  std::deque<Action> batch;
  {
    std::lock_guard<std::mutex> lock(QueueLock());
    // The swap leaves the shared queue empty, so a ClearQueue called by an action cannot drop the
    // rest of this batch.
    batch.swap(Queue());
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("MainThreadDispatcher: a queued action failed: ", e.what());
    } catch (...) {
      Log::Error("MainThreadDispatcher: a queued action failed");
    }
  }
}

}  // namespace kf
