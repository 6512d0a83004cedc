#pragma once
// Game time as behaviours see it. The state lives in the running Engine; these
// are static accessors so game code reads like any engine's.
#include <cstdint>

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
};

class Time {
 public:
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
};

}  // namespace kf
