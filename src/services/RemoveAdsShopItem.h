#pragma once
// The removal of interstitial advertisements (the advertising's stored flag).
#include "platform/scene/ServiceLocator.h"
#include "services/ShopItem.h"

namespace kf {

class IAdvertising;

class RemoveAdsShopItem final : public ShopItem {
 public:
  void Awake() override;
  bool CanBuy(std::string& why) const override;
  bool Buy(const ShopItemOptions& options) override;

 private:
  ServiceRef<IAdvertising> ads_;
};

}  // namespace kf
