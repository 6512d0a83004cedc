#pragma once
// A pack: every item it holds, in order, with the same options.
#include <vector>

#include "platform/scene/GameObject.h"
#include "services/ShopItem.h"

namespace kf {

class ShopItemsPack final : public ShopItem {
 public:
  // The objects of the items it holds (each carries one shop item).
  std::vector<Ref<GameObject>> ShopItems;

  void Describe(FieldVisitor& f) override;
  bool CanBuy(std::string& why) const override;
  bool Buy(const ShopItemOptions& options) override;
  std::vector<IShopItem*> PackItems() const override;
};

}  // namespace kf
