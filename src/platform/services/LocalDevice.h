#pragma once
// The device services of this build. Vibration goes to SDL's haptic device
// when there is one with rumble, otherwise it is logged and counted (tests
// read the count). Web pages open through SDL_OpenURL, which starts the
// browser without a shell (xdg-open on Linux), and only for a plain http or
// https address. Reachability asks the network interfaces, unless a setting
// fixes it (headless runs, tests).
//
// What must stay true: no text from outside reaches the browser unless it is
// an http(s) address made only of characters that mean nothing to a shell.
#include <functional>
#include <optional>
#include <string>

#include "platform/services/DeviceServices.h"

namespace kf {

struct LocalDeviceSettings {
  // Open SDL's haptic device (off headless: no device, no SDL subsystem).
  bool useHaptics = false;
  // What opens a checked address; SDL_OpenURL by default. Returns 0 on success.
  std::function<int(const char* url)> openUrl;
  // A fixed answer; empty: ask the network interfaces.
  std::optional<Reachability> reachability;
};

class LocalDevice final : public DeviceServices {
 public:
  explicit LocalDevice(LocalDeviceSettings settings = {});
  ~LocalDevice() override;
  LocalDevice(const LocalDevice&) = delete;
  LocalDevice& operator=(const LocalDevice&) = delete;

  void Vibrate(int milliseconds) override;
  bool OpenUrl(const std::string& url) override;
  Reachability NetworkReachability() const override;

  void SetReachability(std::optional<Reachability> r) { settings_.reachability = r; }
  // Vibrations asked for, with or without a haptic device, and the last length.
  int vibrations() const { return vibrations_; }
  int lastVibrationMs() const { return lastVibrationMs_; }
  bool hasHaptics() const { return haptic_ != nullptr; }

  // True for an http or https address with a host, made of letters, digits
  // and - . _ ~ : / ? # [ ] @ ! + , = % only; otherwise false and `why`.
  static bool IsSafeWebAddress(const std::string& url, std::string& why);

 private:
  LocalDeviceSettings settings_;
  void* haptic_ = nullptr;  // SDL_Haptic
  bool hapticSubsystem_ = false;
  int vibrations_ = 0;
  int lastVibrationMs_ = 0;
};

}  // namespace kf
