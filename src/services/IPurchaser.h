#pragma once
// The in-app store as the screens see it: the products the purchase service
// offers, what was bought and how often, and the announcements of the store's
// start and of every completed purchase. The shop screen reads it to choose
// its offers.
//
// What must stay true: OnPurchaseCompleteEvent is raised only after the
// store's own grant has run and been recorded in PurchasedItems, so a
// listener that refreshes from PurchasedItems always sees the purchase.
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace kf {

// (The store a build sells through, StoreType, is a setting of core/GameConfig.h.)

// One product the purchase service offers.
struct Product {
  enum class ProductType { NON_CONSUMABLE = 0, CONSUMABLE = 1, SUBSCRIPTION = 2 };
  std::string Id;
  float Price = 0;
  std::string PriceLabel;
  std::string IsoCurrencyCode;
  ProductType Type = ProductType::CONSUMABLE;

  Product() = default;
  Product(std::string id, ProductType type, float price, std::string priceLabel, std::string isoCurrencyCode)
      : Id(std::move(id)), Price(price), PriceLabel(std::move(priceLabel)),
        IsoCurrencyCode(std::move(isoCurrencyCode)), Type(type) {}
};

// A bought product and how many times it was granted (stored in "PurchasedItems").
struct PurchasedItem {
  std::string Name;
  int Count = 0;
};

// The fields of a purchase receipt; the game defines it and never fills it.
struct Receipt {
  std::string Payload;
  std::string Store;
  std::string TransactionID;
};

class IPurchaser {
 public:
  virtual Event<>& OnStoreInitializationComplete() = 0;
  virtual Event<const Product&>& OnPurchaseCompleteEvent() = 0;
  virtual bool IsInitializationComplete() const = 0;
  // Empty until the purchase service has initialised.
  virtual const std::vector<Product>& Products() const = 0;
  virtual const std::vector<PurchasedItem>& PurchasedItems() const = 0;
  // PurchasedItems holds an entry with this product identifier.
  virtual bool IsPurchased(const std::string& name) const = 0;
  // Grants what the purchase service still holds receipts for and was not granted yet.
  virtual void RestorePurchases() = 0;

 protected:
  ~IPurchaser() = default;
};

}  // namespace kf
