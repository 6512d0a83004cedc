/*
 * Passes vibration requests to the device when there is one and the stored switch, read afresh on
 * each request, is on.
 */
#include "audio/Vibration.h"

#include "audio/SwitchPrefs.h"
#include "platform/services/DeviceServices.h"

namespace kf {

void Vibration::Vibrate(int milliseconds) {
  if (device_ && VibroActive()) device_->Vibrate(milliseconds);
}

bool Vibration::VibroActive() const { return ReadSwitch(VibroActiveKey); }

void Vibration::SetActiveVibro(bool active) { WriteSwitch(VibroActiveKey, active); }

}  // namespace kf
