#pragma once
// The phone's vibration, for hits and breaks (nothing while switched off), and
// its switch, stored as "vibro_active" ("True"/"False", on when missing).
namespace kf {

class IVibration {
 public:
  virtual void Vibrate(int milliseconds) = 0;
  virtual bool VibroActive() const = 0;
  virtual void SetActiveVibro(bool active) = 0;

 protected:
  ~IVibration() = default;
};

}  // namespace kf
