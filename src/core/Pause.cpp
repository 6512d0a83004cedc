/*
 * Switches a flag and physics stepping without nesting: one OffPause ends repeated SetPause calls.
 */
#include "core/Pause.h"

#include "platform/time/Time.h"

namespace kf {

bool Pause::IsPause = false;

void Pause::SetPause() {
  IsPause = true;
  Time::SetAutoSimulation(false);
}

void Pause::OffPause() {
  IsPause = false;
  Time::SetAutoSimulation(true);
}

}  // namespace kf
