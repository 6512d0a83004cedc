#pragma once
// The one owner of gradual time-scale changes: the 15-step change towards a
// target (ChannelTimeTo), the smooth glide used after a launch
// (ChangeTimeScaleSmoothly), and the lock that screens and the aim hold.
//
// What must stay true: whenever this class changes the time scale it also sets
// the physics step to 0.02 x the new scale, so the simulation keeps the same
// number of steps per second of game time; while locked, ChannelTimeTo
// requests are dropped, never queued.
#include "core/ITimeControl.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Routine.h"

namespace kf {

class IAudioCues;

class TimeControll final : public Component, public ITimeControl {
 public:
  static constexpr int ChannelSteps = 15;
  static constexpr float ChannelStepWait = 0.003f;  // game seconds between steps
  static TimeControll* Singleton;

  void Awake() override;
  void OnDestroy() override;

  // Steps the time scale to `time` in 15 equal steps, unless locked.
  void ChannelTimeTo(float time) override;
  // Glides the time scale from `from` towards `to` over `time` seconds of game time;
  // not subject to the lock.
  void ChangeTimeScaleSmoothly(float from, float to, float time) override;
  void PauseTimeControl() override;
  void UnpauseTimeControl() override;
  void ApplyTimeScale(float scale) override { SetScaleAndStep(scale); }

  bool paused() const { return pause; }
  float lastChannelledTime() const { return time; }
  bool stepChangeRunning() const { return move.running(); }
  bool smoothChangeRunning() const { return changeTimeScaleCoroutine.running(); }

  // Sets the time scale and the physics step that goes with it.
  static void SetScaleAndStep(float scale);

 private:
  Routine Move(float target);
  Routine ChangeSmoothly(float from, float to, float duration);

  RoutineHandle move;
  float time = 1.0f;
  bool pause = false;
  RoutineHandle changeTimeScaleCoroutine;
  bool registered_ = false;
  ServiceRef<IAudioCues> audio_;  // the slowed pitch of the gameplay sounds
};

}  // namespace kf
