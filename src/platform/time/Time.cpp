/*
 * Keeps one process-wide pair of pointers, the time state and the clock, and answers the static
 * accessors from them. Bind has to come first: most accessors go through state() or clock(), which
 * assert and, where asserts are compiled out, throw std::logic_error.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace kf {
namespace {
TimeState* g_state = nullptr;
const Clock* g_clock = nullptr;
TimeState& T() { return Time::state(); }
}  // namespace

// Neither object is owned, so both must outlive the binding.
void Time::Bind(TimeState* state, const Clock* clock) {
  g_state = state;
  g_clock = clock;
}
bool Time::bound() { return g_state && g_clock; }

TimeState& Time::state() {
  assert(g_state && "no time state is bound (is an engine running?)");
  if (!g_state) throw std::logic_error("no time state is bound");
  return *g_state;
}
const Clock& Time::clock() {
  assert(g_clock && "no clock is bound (is an engine running?)");
  if (!g_clock) throw std::logic_error("no clock is bound");
  return *g_clock;
}
bool Time::manualClock() { return g_clock && dynamic_cast<const ManualClock*>(g_clock) != nullptr; }

float Time::timeScale() { return T().timeScale; }
// std::max keeps its first argument when the comparison fails, so a NaN scale becomes 0 as well.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) { T().fixedDeltaTime = std::max(0.0f, step); }
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::fixedTime() { return T().fixedTime; }
double Time::realtimeSinceStartup() { return clock().Now(); }
std::int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedStep() { return T().inFixedStep; }
// Usable unbound, unlike the accessors above: it then answers true, and the setter does nothing.
bool Time::autoSimulation() { return g_state ? g_state->autoSimulation : true; }
void Time::SetAutoSimulation(bool on) {
  if (g_state) g_state->autoSimulation = on;
}

}  // namespace kf
