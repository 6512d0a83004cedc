#pragma once
// The loading screen shown once per run of the application; the menu waits for it.
#include "platform/events/Event.h"

namespace kf {

class ILoadingScreen {
 public:
  // True once the screen has been shown in this run of the application.
  virtual bool WasShown() const = 0;
  // Raised when it has been shown and goes away.
  virtual Event<>& Shown() = 0;

 protected:
  ~ILoadingScreen() = default;
};

}  // namespace kf
