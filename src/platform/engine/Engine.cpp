/*
 * Runs the game one frame at a time and fixes the order in which its parts start and stop. The
 * constructor makes this engine's time, scenes and schedulers the current ones, then InitModules
 * starts the modules. Each Frame turns the clock's reading into a time step and hands it to
 * modules, scenes, routines and tasks in a fixed order. Step and its variants move a manual clock
 * and then run that same Frame.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/StateSnapshot.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace kf {
namespace {
bool g_running = false;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  // Thrown before the first Bind, so the engine already running keeps its bindings. The destructor
  // does not run for a constructor that threw, so g_running stays set too.
  if (g_running) throw std::logic_error("only one Engine may run at a time");
  g_running = true;
  Time::Bind(&time_, clock_.get());
  SceneSet::Bind(&scenes_);
  RoutineScheduler::SetCurrent(&routines_);
  TaskScheduler::SetCurrent(&tasks_);
  // What a component of the game may read of how the engine was started.
  scenes_.services().AddService<EngineOptions>(&options_);
  lastNow_ = clock_->Now();
  Input::Reset();
}

Engine::~Engine() {
  // Scenes go first (their OnDestroy may use modules), then waiting tasks unwind.
  routines_.StopAll();
  scenes_.active().Clear();
  scenes_.persistent().Clear();
  tasks_.CancelAll();
  // Reverse Order lets a module use the ones below it while it shuts down. None is destroyed until
  // all have shut down.
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) (*it)->Shutdown();
  modules_.clear();
  // Unbound last, because OnDestroy, unwinding tasks and Shutdown above may still reach the
  // current time or schedulers.
  RoutineScheduler::SetCurrent(nullptr);
  TaskScheduler::SetCurrent(nullptr);
  SceneSet::Bind(nullptr);
  Time::Bind(nullptr, nullptr);
  g_running = false;
}

void Engine::WriteStateHeader(Json& j) {
  j["frame"] = time_.frameCount;
  j["scene"] = scenes_.active().name();
  j["timeScale"] = time_.timeScale;
  j["time"] = time_.time;
}

std::string Engine::CaptureState() {
  return StateSnapshot::Capture([this](Json& j) { WriteStateHeader(j); });
}

void Engine::ClearScenes() {
  routines_.StopAll();
  scenes_.active().Clear();
  scenes_.persistent().Clear();
}

// Creates the whole set before sorting, so Init runs by Order and not by place in the registry;
// equal Orders keep registry order. The first failure stops the start-up: later modules are
// dropped without Init, while those already added stay until the destructor.
bool Engine::InitModules(const EngineOptions& options) {
  options_ = options;
  std::vector<std::unique_ptr<EngineModule>> made;
  for (auto& [name, f] : ModuleRegistry::All()) made.push_back(f());
  std::stable_sort(made.begin(), made.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
  for (auto& m : made)
    if (!AddModule(std::move(m))) return false;
  return true;
}

// The module is listed before its Init, so GetModule finds it from there, and one that fails still
// gets Shutdown.
bool Engine::AddModule(std::unique_ptr<EngineModule> m) {
  EngineModule* raw = m.get();
  modules_.push_back(std::move(m));
  std::stable_sort(modules_.begin(), modules_.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
  if (!raw->Init(*this, options_)) {
    Log::Error("engine module \"", raw->Name(), "\" failed to start");
    return false;
  }
  return true;
}

void Engine::Frame() {
  const double now = clock_->Now();
  double unscaled = std::max(0.0, now - lastNow_);
  // The first frame has no length, so loading done since the constructor does not count as game
  // time. A test's first Step(dt) therefore adds nothing to time either.
  if (!started_) {
    unscaled = 0;
    started_ = true;
  }
  lastNow_ = now;
  TimeState& t = time_;
  t.frameCount++;
  t.realtimeSinceStartup = now;
  // Unscaled time keeps the full frame. With a maximum of 0.1 and a timeScale of 0.5, a 2 s frame
  // adds 2 to unscaledTime but 0.05 to time.
  t.unscaledDeltaTime = static_cast<float>(unscaled);
  t.unscaledTime += unscaled;
  // A long frame (a hitch, a debugger stop) is cut short so the game never leaps.
  const double step = std::min<double>(unscaled, t.maximumDeltaTime) * t.timeScale;
  t.frameDeltaTime = static_cast<float>(step);
  t.deltaTime = t.frameDeltaTime;
  t.time += step;

  // 1. input
  Input::BeginFrame();
  for (auto& m : modules_) m->BeginFrame();
  if (Input::quitRequested()) quitRequested_ = true;

  // 2. fixed steps
  if (t.autoSimulation && t.fixedDeltaTime > 0) {
    fixedAccumulator_ += step;
    int steps = 0;
    const int maxSteps = 20;
    // The 0.9999 keeps rounding from putting a due step off to the next frame: at 0.02 per step,
    // 0.019999 already counts. The accumulator can then end slightly below zero.
    while (fixedAccumulator_ >= t.fixedDeltaTime * 0.9999 && steps < maxSteps) {
      fixedAccumulator_ -= t.fixedDeltaTime;
      ++steps;
      t.inFixedStep = true;
      t.deltaTime = t.fixedDeltaTime;
      t.fixedTime += t.fixedDeltaTime;
      for (Scene* s : scenes_.loaded()) s->RunFixedUpdate();
      for (auto& m : modules_) m->FixedStep(t.fixedDeltaTime);
      t.inFixedStep = false;
      t.deltaTime = t.frameDeltaTime;
    }
    // Drops the time still owed at the limit, so slow steps cannot pile up ever more work for
    // later frames.
    if (steps == maxSteps) fixedAccumulator_ = 0;
  } else {
    fixedAccumulator_ = 0;
  }
  {
    // The share of a fixed step left over, for blending between steps: a 0.05 frame at 0.02 per
    // step runs two steps, leaves 0.01 and gives 0.5.
    const double alpha = t.fixedDeltaTime > 0 ? fixedAccumulator_ / t.fixedDeltaTime : 0.0;
    for (auto& m : modules_) m->AfterFixedSteps(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  }

  // 3. Start, Update
  for (Scene* s : scenes_.loaded()) s->RunStarts();
  for (Scene* s : scenes_.loaded()) s->RunUpdate();

  // 4. routines and tasks
  routines_.Tick();
  tasks_.Tick(now, t.frameCount);

  // 5. LateUpdate
  for (Scene* s : scenes_.loaded()) s->RunLateUpdate();

  // 6. rendering
  for (auto& m : modules_) m->Render();
  for (auto& m : modules_) m->Present();

  // 7. end of frame
  for (Scene* s : scenes_.loaded()) s->FlushDestroys(t.time);
  // The load waits until the passes over the loaded scenes are done. Modules are told first, while
  // the old scene can still be read.
  if (scenes_.loadPending()) {
    for (auto& m : modules_) m->OnSceneUnloading(scenes_.active());
    scenes_.ProcessPendingLoad();
  }
  for (auto& m : modules_) m->EndFrame();
}

// On a real clock dt is ignored and Frame uses the time that really passed.
void Engine::Step(double dt) {
  if (auto* mc = manualClock()) mc->Advance(dt);
  Frame();
}

void Engine::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

// Tests before each step and once after the last, so a maxFrames of 0 only tests. Unlike
// StepFrames it does not stop on a quit request.
bool Engine::StepUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Step(dt);
  }
  return pred();
}

void Engine::Quit() {
  if (quitDone_) return;
  // Set before the callbacks, so a handler that calls Quit again returns at once.
  quitDone_ = true;
  for (Scene* s : scenes_.loaded()) s->RunApplicationQuit();
  beforeQuit.Invoke();
}

void Engine::SetApplicationPaused(bool paused) {
  for (Scene* s : scenes_.loaded()) s->RunApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
  for (Scene* s : scenes_.loaded()) s->RunApplicationFocus(focused);
}

}  // namespace kf
