#pragma once
// What the game asks of the device itself: a short vibration, the system
// browser for a web page, and whether the network is reachable.
#include <string>

namespace kf {

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void Vibrate(int milliseconds) = 0;
  // Opens an http or https address in the system browser. Anything else is
  // refused (logged); false when refused or when the browser did not start.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual Reachability NetworkReachability() const = 0;
};

}  // namespace kf
