#pragma once
// The in-app purchase service as the game drives it, shaped as a phone store's
// billing library: a product catalogue with localised prices, a purchase flow
// whose dialog belongs to the service, receipts it keeps itself, and
// transactions that stay pending until the game confirms that it granted them.
//
// What must stay true: a paid transaction is written to the service's own
// receipts before the listener hears of it, and stays pending (delivered again
// at every start, after initialisation) until ConfirmPurchase; so a game that
// dies between the payment and its grant gets the purchase again, and a game
// that records which transactions it granted before confirming never grants
// one twice. Everything runs on the main thread, listeners included.
#include <string>
#include <vector>

namespace kf {

enum class ProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct StoreProduct {
  std::string id;
  ProductKind kind = ProductKind::Consumable;
  double price = 0;           // the localised price as a number
  std::string priceText;      // the localised price as the store formats it ("$0.99")
  std::string currency;       // ISO 4217 code ("USD")
  std::string title;          // the store's own name of the product (its dialog shows it)
  // The service holds a receipt: a pending transaction of any kind, or a
  // bought non-consumable or subscription. A consumed consumable has none.
  bool hasReceipt = false;
  // A paid transaction of it waits for ConfirmPurchase (it is delivered again).
  bool pending = false;
};

struct StoreTransaction {
  std::string transactionId;
  std::string productId;
};

enum class PurchaseFailure { Cancelled = 0, PaymentDeclined = 1, AlreadyOwned = 2, UnknownProduct = 3, Busy = 4,
                             NotInitialized = 5 };

class PurchaseListener {
 public:
  // A paid transaction, new or still pending from an earlier run.
  virtual void OnPurchaseCompleted(const StoreTransaction& transaction) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailure why) = 0;

 protected:
  ~PurchaseListener() = default;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;

  // One listener at a time; null stops the calls.
  virtual void SetListener(PurchaseListener* listener) = 0;
  virtual PurchaseListener* Listener() const = 0;
  // Starts the service (reads the catalogue and the receipts); idempotent.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // The catalogue in the service's order (empty until initialised).
  virtual std::vector<StoreProduct> Products() const = 0;
  // Opens the service's purchase dialog for a product; the listener hears how it ended.
  virtual void Purchase(const std::string& productId) = 0;
  // Delivers every pending transaction to the listener again (the game asks
  // once it is ready to grant, after initialisation).
  virtual void DeliverPendingPurchases() = 0;
  // The game has granted (and recorded) the transaction: it is finished, a
  // consumable is consumed. Unknown or finished transactions are ignored.
  // False when the receipts could not be updated: the transaction stays pending.
  virtual bool ConfirmPurchase(const std::string& transactionId) = 0;
};

}  // namespace kf
