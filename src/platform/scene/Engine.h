#pragma once
// The running engine: clock, time, scenes, routines, tasks and modules.
//
// One frame, in order:
//  1. input is sampled (modules' BeginFrame);
//  2. fixed steps: while the accumulator holds Time::fixedDeltaTime and automatic
//     simulation is on: FixedUpdate of every component, then each module's
//     FixedStep (the physics step and its contact reports);
//  3. Start of components that have not started, then Update;
//  4. routines and tasks resume;
//  5. LateUpdate;
//  6. rendering (modules' Render);
//  7. end of frame: due Destroys run, then a requested scene load.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"
#include "platform/time/Task.h"
#include "platform/time/Time.h"

namespace kf {

class Engine;

struct EngineOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool dev = false;
  std::string dataDir;      // empty: the per-user folder
  std::string assetsDir;    // empty: found next to the executable or in the source tree
  std::string screenshotPath;
  std::string language;     // "en" or "ru"; empty: the device's
  std::map<std::string, std::string> extra;
};

// An engine service with hooks into the frame (window, renderer, physics, audio...).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual const char* Name() const = 0;
  // Lower runs first in every hook.
  virtual int Order() const { return 0; }
  // False stops start-up; the module logs why.
  virtual bool Init(Engine&, const EngineOptions&) { return true; }
  virtual void Shutdown() {}
  virtual void BeginFrame() {}
  virtual void FixedStep(float dt) {}
  // Once a frame after the fixed steps, ran or not; `alpha` is how far the frame has
  // gone into the next step (0..1). Physics places interpolated bodies here.
  virtual void AfterFixedSteps(float alpha) {}
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void OnSceneUnloading(Scene&) {}
};

// Modules register a factory at static initialisation; the app creates them all.
class ModuleRegistry {
 public:
  using Factory = std::function<std::unique_ptr<EngineModule>()>;
  static bool Register(const std::string& name, Factory f);
  static std::vector<std::pair<std::string, Factory>> All();
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* TryGet();

  Clock& clock() { return *clock_; }
  // The clock as a manual one, or null when the engine runs on real time.
  ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TaskScheduler& tasks() { return tasks_; }
  const EngineOptions& options() const { return options_; }

  // Creates and starts every registered module (or those given), sorted by Order.
  bool InitModules(const EngineOptions& options);
  bool AddModule(std::unique_ptr<EngineModule> m);
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }
  void SetOptions(const EngineOptions& o) { options_ = o; }

  // Runs one frame on the clock's current time.
  void Frame();
  // Advances a manual clock by dt and runs a frame (tests).
  void Step(double dt = 1.0 / 60.0);
  void StepFrames(int frames, double dt = 1.0 / 60.0);
  // Steps until the predicate holds or maxFrames pass; true if it held.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames, double dt = 1.0 / 60.0);

  // When off, fixed steps (FixedUpdate and physics) do not run.
  bool autoSimulation = true;

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // OnApplicationQuit of every component, then the quit hooks; once.
  void Quit();
  Event<> beforeQuit;  // Prefs are flushed here

  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);

 private:
  std::unique_ptr<Clock> clock_;
  TimeState time_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  TaskScheduler tasks_;
  EngineOptions options_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  double lastNow_ = 0;
  double fixedAccumulator_ = 0;
  bool started_ = false;
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

}  // namespace kf
