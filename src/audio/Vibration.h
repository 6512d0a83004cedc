#pragma once
// The vibration switch and the short vibrations of hits, kills and boosters:
// while "vibro_active" is on, Vibrate asks the device to vibrate for the given
// milliseconds; while it is off, nothing. One object, owned by the
// composition root.
#include "audio/IVibration.h"

namespace kf {

class DeviceServices;

class Vibration final : public IVibration {
 public:
  static constexpr const char* VibroActiveKey = "vibro_active";

  // `device` may be null (nothing vibrates); it must outlive this object.
  explicit Vibration(DeviceServices* device) : device_(device) {}

  void Vibrate(int milliseconds) override;
  bool VibroActive() const override;
  void SetActiveVibro(bool active) override;

 private:
  DeviceServices* device_;
};

}  // namespace kf
