#pragma once
// The real-time stopwatch of the current stage, read by the analytics reports.
#include "platform/time/Stopwatch.h"

namespace kf {

class TimerStage {
 public:
  // Stops, resets and starts the stopwatch (every stage load).
  static void StartRecord();
  // Elapsed real time: whole milliseconds / 1000.
  static float GetRecrodS();

 private:
  static Stopwatch timer;
};

}  // namespace kf
