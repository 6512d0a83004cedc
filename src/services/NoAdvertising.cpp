/*
 * Counts and logs each rewarded request and drops both callbacks, so callers must not wait for
 * either.
 */
#include "services/NoAdvertising.h"

#include "platform/log/Log.h"

namespace kf {

void NoAdvertising::ShowRewarded(const std::string& placement, std::function<void()>, std::function<void()>) {
  ++rewardedRequests_;
  Log::Info("Advertising: no rewarded advertisement available for \"", placement, "\"");
}

}  // namespace kf
