#pragma once
// Game::Timer: a reusable countdown in real time (the cooldown of boosters
// offered for advertisements). Each Start runs its own countdown on the main
// thread, once per frame, on the unscaled frame time, so slow motion never
// stretches it.
#include <memory>

#include "platform/events/Event.h"
#include "platform/time/Task.h"

namespace kf::Game {

class Timer {
 public:
  explicit Timer(float duration) : Duration(duration) {}
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  Event<> Elapsed;
  bool IsRunning = false;
  float Duration;

  // Starting again while running starts a second, independent countdown.
  void Start();

 private:
  Task<void> Run();
  // Outlives the timer while a countdown is suspended: a destroyed timer ends
  // its countdowns quietly instead of touching freed memory.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kf::Game
