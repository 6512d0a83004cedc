/*
 * Sells several shop items as one: PackItems resolves the listed objects, CanBuy asks each item,
 * and Buy grants them in list order.
 */
#include "services/ShopItemsPack.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"

namespace kf {

KF_REGISTER_COMPONENT(ShopItemsPack);

void ShopItemsPack::Describe(FieldVisitor& f) {
  ShopItem::Describe(f);
  f("ShopItems", ShopItems);
}

// The pack itself is left out, so listing its own object cannot make CanBuy call itself without
// end.
std::vector<IShopItem*> ShopItemsPack::PackItems() const {
  std::vector<IShopItem*> items;
  for (const auto& go : ShopItems)
    if (IShopItem* item = go ? go->GetComponent<IShopItem>() : nullptr)
      if (item != static_cast<const IShopItem*>(this)) items.push_back(item);
  return items;
}

bool ShopItemsPack::CanBuy(std::string& why) const {
  // Three listed objects that yield two items refuse the whole pack, before anything is granted.
  if (PackItems().size() != ShopItems.size()) {
    why = "the pack \"" + Name + "\" holds an object that is no shop item";
    return false;
  }
  for (IShopItem* item : PackItems())
    if (!item->CanBuy(why)) return false;
  return true;
}

bool ShopItemsPack::Buy(const ShopItemOptions& options) {
  std::string why;
  if (!CanBuy(why)) {
    Log::Error("store: ", why);
    return false;
  }
  bool all = true;
  // Buy stands left of &&, so one failed item does not keep the later ones from being granted.
  for (IShopItem* item : PackItems()) all = item->Buy(options) && all;
  return all;
}

}  // namespace kf
