#pragma once
// Game time as behaviours see it. The state and the clock belong to whoever
// runs the frames (the engine, or a test) and are bound here for its life; these
// are static accessors so game code reads like any engine's.
//
// What must stay true: nothing in this layer knows who binds it, so time, routines
// and tasks stand below the scene and the engine.
#include <cstdint>

#include "platform/time/Clock.h"

namespace kf {

struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled; the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtimeSinceStartup = 0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  float frameDeltaTime = 0;     // scaled frame time, kept while deltaTime is the fixed step
  bool autoSimulation = true;   // when off, fixed steps (FixedUpdate and physics) do not run
};

class Time {
 public:
  // Binds the time state and the clock every accessor reads (null unbinds).
  static void Bind(TimeState* state, const Clock* clock);
  static bool bound();
  // The bound state and clock; reading them unbound is a programming error.
  static TimeState& state();
  static const Clock& clock();
  // True on a manual clock (tests, headless runs): seeds and waits must then be reproducible.
  static bool manualClock();

  static float timeScale();
  // Negative scales are clamped to 0: a long frame must never turn time back.
  static void SetTimeScale(float scale);
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static double time();
  static double unscaledTime();
  static double fixedTime();
  static double realtimeSinceStartup();  // reads the clock now
  static std::int64_t frameCount();
  static bool inFixedStep();
  static bool autoSimulation();
  static void SetAutoSimulation(bool on);
};

}  // namespace kf
