/*
 * Moves the time scale gradually with two coroutines, one counting steps and one measuring elapsed
 * game time. Both write through SetScaleAndStep, and starting either stops only the earlier run of
 * its own kind.
 */
#include "core/TimeControll.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "audio/IAudioCues.h"
#include "core/Pause.h"

namespace kf {

TimeControll* TimeControll::Singleton = nullptr;
KF_REGISTER_COMPONENT(TimeControll);

void TimeControll::Awake() {
  registered_ = SingletonKeepFirst(Singleton, this);
  if (registered_) time = Time::timeScale();
  audio_ = Services().Ref<IAudioCues>();
}

void TimeControll::OnDestroy() { SingletonClear(Singleton, this); }

void TimeControll::SetScaleAndStep(float scale) {
  Time::SetTimeScale(scale);
  // Reads the stored scale back, so the step matches what Time holds: scale 0.5 gives 0.01.
  Time::SetFixedDeltaTime(Time::timeScale() * PhysicsStepAtNormalSpeed);
}

void TimeControll::ChannelTimeTo(float target) {
  if (pause) return;
  StopRoutine(move);
  move = StartRoutine(Move(target));
}

Routine TimeControll::Move(float target) {
  const float start = time;
  if (IAudioCues* a = audio_.get()) a->SetSlowedPitch(target < 1.0f);
  for (int k = 1; k <= ChannelSteps;) {
    // A paused game does not advance k, so the change resumes where it stopped. From 1 to 0.25,
    // step 5 gives 0.75.
    if (!Pause::IsPause) {
      // The last step lands exactly on the target: k / 15 is 1 there.
      time = k == ChannelSteps ? target : start + (target - start) * static_cast<float>(k) / ChannelSteps;
      SetScaleAndStep(time);
      ++k;
    }
    co_await WaitSeconds{ChannelStepWait};
  }
  move = RoutineHandle();
}

void TimeControll::ChangeTimeScaleSmoothly(float from, float to, float duration) {
  StopRoutine(changeTimeScaleCoroutine);
  changeTimeScaleCoroutine = StartRoutine(ChangeSmoothly(from, to, duration));
}

Routine TimeControll::ChangeSmoothly(float from, float to, float duration) {
  SetScaleAndStep(from);
  float r = duration;
  while (r > 0) {
    // From 0.2 to 1 over 2 s, r = 1 gives 0.6.
    SetScaleAndStep(from + (to - from) * (1.0f - r / duration));
    r -= Time::deltaTime();
    co_await NextFrame{};
  }
  changeTimeScaleCoroutine = RoutineHandle();
}

// Stops both changes where they stand; the scale keeps its current value.
void TimeControll::PauseTimeControl() {
  pause = true;
  StopRoutine(move);
  StopRoutine(changeTimeScaleCoroutine);
}

void TimeControll::UnpauseTimeControl() { pause = false; }

}  // namespace kf
