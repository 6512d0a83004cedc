#pragma once
// The phone's vibration, for hits and breaks (nothing while switched off).
namespace kf {

class IVibration {
 public:
  virtual void Vibrate(int milliseconds) = 0;

 protected:
  ~IVibration() = default;
};

}  // namespace kf
