#pragma once
// The store facade: the products, the stored list of what was bought and how
// often ("PurchasedItems": a JSON array of {"Name", "Count"}), and the grant
// step that finds the product's shop item and buys it. StorePurchaser is its
// back end over the purchase service.
//
// What must stay true: a grant and its record are one Prefs commit (the
// goods, the count, and whatever the back end records with them), so a crash
// leaves both or neither; a grant that cannot go through records nothing and
// raises nothing. Listeners of OnPurchaseCompleteEvent hear of a purchase only
// after it was granted and recorded. A stored list that cannot be read is kept
// under "PurchasedItems_unreadable", never overwritten unseen.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "services/IPurchaser.h"
#include "services/IShopItem.h"

namespace kf {

class Purchaser : public Component, public IPurchaser {
 public:
  static constexpr const char* PurchasedItemsKey = "PurchasedItems";
  static constexpr const char* UnreadableItemsKey = "PurchasedItems_unreadable";
  static constexpr const char* MegaPackFragment = "mega_pack";

  // Every shop item of the scene (objects that carry one).
  std::vector<Ref<GameObject>> _shopItems;

  void Describe(FieldVisitor& f) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // IPurchaser
  Event<>& OnStoreInitializationComplete() override { return onInitialized_; }
  Event<const Product&>& OnPurchaseCompleteEvent() override { return onPurchaseComplete_; }
  bool IsInitializationComplete() const override { return _isInitializationComplete; }
  const std::vector<Product>& Products() const override { return products_; }
  const std::vector<PurchasedItem>& PurchasedItems() const override { return purchased_; }
  bool IsPurchased(const std::string& name) const override;

  // The grant runs first; the event's listeners hear of the purchase only when it was granted.
  bool Invoke_OnPurchaseCompleteEvent(const Product& product);
  void Invoke_OnStoreInitializationComplete();
  // The grant: the product's shop item bought with "apply_instantly", counted and stored.
  bool OnPurchaseCompleteEventHandler(const Product& product);
  void LoadPurchasedItems();
  bool SavePurchasedItems();

 protected:
  // The shop item standing for a product: the single active one with that name,
  // else (none active) the single one with that name at all; null with the reason.
  IShopItem* ItemFor(const std::string& name, std::string& why) const;
  // Buys the item and counts it under `name` in one commit with RecordWithGrant.
  bool GrantAndRecord(IShopItem& item, const std::string& name, const ShopItemOptions& options);
  // What a back end stores together with a grant (inside its commit).
  virtual void RecordWithGrant() {}
  std::vector<IShopItem*> ShopItems() const;

  std::vector<Product> products_;
  std::vector<PurchasedItem> purchased_;
  bool _isInitializationComplete = false;

 private:
  Event<> onInitialized_;
  Event<const Product&> onPurchaseComplete_;
};

}  // namespace kf
