/*
 * Times a stage with one static stopwatch, shared by all callers and restarted by StartRecord.
 */
#include "core/TimerStage.h"

namespace kf {

Stopwatch TimerStage::timer;

void TimerStage::StartRecord() {
  timer.Stop();
  timer.Reset();
  timer.Start();
}

float TimerStage::GetRecrodS() { return static_cast<float>(timer.ElapsedMilliseconds()) / 1000.0f; }

}  // namespace kf
