/*
 * Grants its product by setting a flag on the advertising service that Awake looks up; without
 * that service CanBuy refuses.
 */
#include "services/RemoveAdsShopItem.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "services/IAdvertising.h"

namespace kf {

KF_REGISTER_COMPONENT(RemoveAdsShopItem);

void RemoveAdsShopItem::Awake() { ads_ = Services().Ref<IAdvertising>(); }

bool RemoveAdsShopItem::CanBuy(std::string& why) const {
  if (ads_) return true;
  why = "there is no advertising to switch interstitials off";
  return false;
}

// Checks the service itself, so a call without CanBuy fails with a log entry. The options have no
// effect here.
bool RemoveAdsShopItem::Buy(const ShopItemOptions&) {
  IAdvertising* ads = ads_.get();
  if (!ads) {
    Log::Error("store: there is no advertising to switch interstitials off");
    return false;
  }
  ads->SetRemoveAdsPurchased(true);
  return true;
}

}  // namespace kf
