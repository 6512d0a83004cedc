#pragma once
// The in-app shop window as other screens open it: the menu's booster
// counters, the skin cells' store buttons, the skin shop when it opens.
namespace kf {

class IShopScreen {
 public:
  virtual void ShowShop() = 0;
  virtual void HideShop() = 0;
  virtual bool ShopShown() const = 0;

 protected:
  ~IShopScreen() = default;
};

}  // namespace kf
