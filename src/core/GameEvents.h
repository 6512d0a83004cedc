#pragma once
// The game events of a level run: a finished stage, a finished level, a death.
#include "core/EventGame.h"
#include "platform/time/Stopwatch.h"

namespace kf {

// A finished stage that is not the last. After the opening stage it goes
// straight on to the next stage; otherwise it opens the stage-complete screen.
class CompleteStage final : public EventGame {
 public:
  void StartEvent() override;
  void Update() override {}
  void End() override {}
};

// The last stage of a level is finished: the stage-complete screen.
class CompleteLevel final : public EventGame {
 public:
  void StartEvent() override;
  void Update() override {}
  void End() override {}
};

// The hero died. Two seconds of real time later (whatever the time scale) it
// raises OnBlackout once; End restarts the level with full health.
class FailedLevel final : public EventGame {
 public:
  static constexpr long long BlackoutMilliseconds = 2000;

  Event<FailedLevel&> OnBlackout;

  void StartEvent() override;
  void Update() override;
  void End() override;
  bool blackoutEnded() const { return isBlakoutEnded; }

 private:
  Stopwatch timer;
  bool isBlakoutEnded = false;
};

}  // namespace kf
