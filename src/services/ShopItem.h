#pragma once
// The shop items: each stands for one product (Name is the product
// identifier) and grants it. CoinsShopItem adds soft coins, BoosterShopItem
// boosters into the hero's inventory, SkinShopItem a skin (equipped at once
// when asked), RemoveAdsShopItem the removal of interstitials, and
// ShopItemsPack every item it holds. Every grant stores what it changed before
// it returns; the store wraps a grant and its record in one Prefs commit.
#include <string>

#include "platform/scene/Component.h"
#include "services/IShopItem.h"

namespace kf {

class ShopItem : public Component, public IShopItem {
 public:
  std::string Name;

  void Describe(FieldVisitor& f) override;
  const std::string& ItemName() const override { return Name; }
  GameObject& ItemObject() override { return gameObject(); }
  bool CanBuy(std::string&) const override { return true; }
};

}  // namespace kf
