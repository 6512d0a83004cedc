#pragma once
// The failure panel as the game handler offers it after a death: continue,
// skip the stage, or close (give the level up).
//
// What must stay true: hiding the panel drops every skip and close action, so
// each death attaches its own.
#include <functional>

namespace kf {

class IFailurePanel {
 public:
  virtual void ShowPanel() = 0;
  virtual void HidePanel() = 0;
  virtual void AddSkipAction(std::function<void()> action) = 0;
  virtual void AddCloseAction(std::function<void()> action) = 0;

 protected:
  ~IFailurePanel() = default;
};

}  // namespace kf
