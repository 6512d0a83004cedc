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
//  6. rendering (modules' Render), then the frame is shown (modules' Present);
//  7. end of frame: due Destroys run, then a requested scene load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/assets/Fields.h"
#include "platform/events/Event.h"
#include "platform/scene/EngineModule.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"
#include "platform/time/Task.h"
#include "platform/time/Time.h"

namespace kf {

// The top of the engine: it owns the clock, the time state, the scenes with
// their service registry, the routines, the tasks and the modules, binds the
// lower layers' contexts (Time, SceneSet, the schedulers) for its life, and runs
// the frame. Only one engine runs at a time.
class Engine final : public ModuleHost {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& clock() { return *clock_; }
  // The clock as a manual one, or null when the engine runs on real time.
  ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
  TimeState& time() { return time_; }
  SceneManager& scenes() override { return scenes_; }
  ServiceLocator& services() { return scenes_.services(); }
  RoutineScheduler& routines() { return routines_; }
  TaskScheduler& tasks() { return tasks_; }
  const EngineOptions& options() const override { return options_; }
  bool realClock() const override { return dynamic_cast<const ManualClock*>(clock_.get()) == nullptr; }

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

  void RequestQuit() override { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The --state-out snapshot's opening members (frame, active scene, time scale,
  // time), and the whole snapshot as compact JSON text.
  void WriteStateHeader(Json& out);
  std::string CaptureState();

  // Stops every routine and destroys every scene object, active and persistent
  // (shut-down: before the services the components use go away).
  void ClearScenes();

  // OnApplicationQuit of every component, then the quit hooks; once.
  void Quit();
  Event<> beforeQuit;  // Prefs are flushed here

  void SetApplicationPaused(bool paused) override;
  void SetApplicationFocus(bool focused) override;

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
