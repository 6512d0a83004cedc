/*
 * Counts Duration down in a coroutine, checking a shared flag after every suspension because the
 * timer may be destroyed by then.
 */
#include "core/GameTimer.h"

#include "platform/time/Time.h"

namespace kf::Game {

Timer::~Timer() { *alive_ = false; }

void Timer::Start() { Run().Forget(); }

Task<void> Timer::Run() {
  auto alive = alive_;
  IsRunning = true;
  float r = Duration;
  while (r > 0) {
    r -= Time::unscaledDeltaTime();
    co_await Yield();
    if (!*alive) co_return;
  }
  IsRunning = false;
  Elapsed();
}

}  // namespace kf::Game
