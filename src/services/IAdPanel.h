#pragma once
// The advertisement panel through which the game asks for every advertisement:
// a rewarded one with a placement name, a reward action and a dismiss action,
// and the interstitial between stages.
//
// What must stay true: for one request at most one of the two actions runs,
// and neither runs when no advertisement could be offered (the caller's screen
// stays as it was).
#include <functional>
#include <string>

namespace kf {

class IAdPanel {
 public:
  virtual void ShowRewarded(const std::string& placement, std::function<void()> reward,
                            std::function<void()> dismiss) = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual void HidePanel() = 0;
  // The panel (and the advertisement it waits for) is up: screens that draw
  // over the interface (a 3D preview) step aside.
  virtual bool PanelShown() const { return false; }

 protected:
  ~IAdPanel() = default;
};

}  // namespace kf
