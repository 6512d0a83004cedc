#pragma once
// Picks the 3D view's render scale from the frame times, so a slow device
// keeps a steady 60 frames a second with a softer picture instead of
// stuttering at full size. Too slow over half a second (on average, or more
// than one frame in eight over the budget: on a phone each of those misses a
// refresh and shows as a judder, however good the average): one step down.
// At full speed for a while (and hardly a frame over): one step up, to see
// whether the device has room;
// a step up that has to be taken back makes the next try wait twice as long,
// so a device at its edge does not swing between two sizes.
namespace kf {

class RenderScaler {
 public:
  RenderScaler(float minScale = 0.5f, float maxScale = 1.0f);
  // One frame's length in seconds; returns the scale for the next frame.
  // Hitches (a scene load, a stop in a debugger) are left out.
  float Frame(double seconds);
  float scale() const { return scale_; }
  void SetRange(float minScale, float maxScale);

  static constexpr double kPeriod = 1.0 / 60.0;
  static constexpr float kStep = 0.1f;

 private:
  float min_, max_, scale_;
  double sum_ = 0;
  int count_ = 0;
  int slow_ = 0;            // frames of the window over the budget
  double fastFor_ = 0;      // seconds at full speed since the last change
  double raiseWait_ = 3.0;  // how long full speed must last before a step up
  double sinceRaise_ = 1e9; // seconds since the last step up
};

}  // namespace kf
