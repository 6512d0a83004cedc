#pragma once
// Gradual changes of the time scale (slow motion while aiming and after a
// launch), offered by the time control to the hero and the screens.
//
// What must stay true: every change (ApplyTimeScale too) also sets the physics
// step to 0.02 x the new scale; while paused, ChannelTimeTo requests are dropped, never queued.
namespace kf {

class ITimeControl {
 public:
  static constexpr float TimeNormal = 1.0f;
  static constexpr float SlowTime = 0.105f;
  static constexpr float PhysicsStepAtNormalSpeed = 0.02f;

  // Sets the time scale at once, with the physics step that goes with it.
  virtual void ApplyTimeScale(float scale) = 0;
  // Steps the time scale to `scale` in equal steps, unless paused.
  virtual void ChannelTimeTo(float scale) = 0;
  // Glides from `from` towards `to` over `seconds` of game time; not subject to the pause.
  virtual void ChangeTimeScaleSmoothly(float from, float to, float seconds) = 0;
  virtual void PauseTimeControl() = 0;
  virtual void UnpauseTimeControl() = 0;

 protected:
  ~ITimeControl() = default;
};

}  // namespace kf
