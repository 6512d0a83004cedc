#pragma once
// The advertisement panel of a build without an advertising service: every
// request is answered "no advertisement available". Neither the reward nor the
// dismiss action runs, so the caller's screen stays as it was and nothing is
// granted or lost. Owned by the composition root until the real service exists.
#include <string>

#include "services/IAdPanel.h"

namespace kf {

class NoAdvertising final : public IAdPanel {
 public:
  void ShowRewarded(const std::string& placement, std::function<void()> reward,
                    std::function<void()> dismiss) override;
  void ShowInterstitial(const std::string&) override {}
  void HidePanel() override {}

  // How many rewarded advertisements were asked for (tests, diagnostics).
  int rewardedRequests() const { return rewardedRequests_; }

 private:
  int rewardedRequests_ = 0;
};

}  // namespace kf
