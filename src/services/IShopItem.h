#pragma once
// One shop item: a scene component that stands for one product (its name is
// the product identifier) and knows how to grant it. The store grants through
// it; the shop screen chooses which packs and offers to show by it.
//
// What must stay true: Buy grants all of the item or nothing, and CanBuy says
// beforehand whether it can (a pack asks every item it holds), so a grant that
// cannot go through leaves no half-granted pack behind.
#include <map>
#include <string>
#include <vector>

namespace kf {

class GameObject;
class Skin;

// Options of a grant; the only key in use is "apply_instantly" (equip a skin at once).
using ShopItemOptions = std::map<std::string, bool>;
inline constexpr const char* kApplyInstantly = "apply_instantly";

class IShopItem {
 public:
  virtual const std::string& ItemName() const = 0;
  virtual GameObject& ItemObject() = 0;
  // False, with the reason, when Buy would fail.
  virtual bool CanBuy(std::string& why) const = 0;
  // Grants the goods; false (logged) when it could not.
  virtual bool Buy(const ShopItemOptions& options) = 0;
  // A pack's items, in order (empty for a single item).
  virtual std::vector<IShopItem*> PackItems() const { return {}; }
  // A skin item's skin (null for every other kind).
  virtual Skin* OfferedSkin() const { return nullptr; }

 protected:
  ~IShopItem() = default;
};

}  // namespace kf
