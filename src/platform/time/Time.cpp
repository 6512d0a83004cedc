#include "platform/time/Time.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace kf {
namespace {
TimeState& T() { return Engine::Get().time(); }
}  // namespace

float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) { T().fixedDeltaTime = std::max(0.0f, step); }
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::fixedTime() { return T().fixedTime; }
double Time::realtimeSinceStartup() { return Engine::Get().clock().Now(); }
std::int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedStep() { return T().inFixedStep; }

}  // namespace kf
