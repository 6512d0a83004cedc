#pragma once
// The purchase service of this build: a phone store in its test mode. Its
// catalogue is a configuration asset (ProductCatalogue), its purchase dialog a
// view it shows over the game (PurchaseDialog), and what happens when the
// player confirms is chosen by a setting: the payment goes through, the player
// backs out, or the payment is declined. Receipts live in their own file in
// the data folder ("store_receipts.json"), apart from the game's Prefs, so a
// game whose Prefs are deleted (a reinstall) still finds what was bought.
//
// What must stay true: the receipts file is replaced atomically, a paid
// transaction is in it (pending) before the listener hears of it, and a
// receipts file that cannot be read is moved aside (kept, logged) rather than
// overwritten; a non-consumable already owned is never sold twice.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Ref.h"
#include "platform/services/PurchaseDialog.h"
#include "platform/services/PurchaseService.h"

namespace kf {

// One product of the store console.
struct ProductRecord {
  std::string id;
  ProductKind kind = ProductKind::Consumable;
  double price = 0;
  std::string priceText;
  std::string currency;
  std::string title;
  void Describe(FieldVisitor& f);
};

class ProductCatalogue final : public ConfigAsset {
 public:
  std::vector<ProductRecord> products;
  void Describe(FieldVisitor& f) override;
};

enum class PurchaseOutcome { Success = 0, Cancel = 1, Fail = 2 };
// "success", "cancel" or "fail"; false for anything else.
bool ParsePurchaseOutcome(const std::string& text, PurchaseOutcome& out);

struct LocalPurchaseSettings {
  PurchaseOutcome outcome = PurchaseOutcome::Success;
  std::string catalogue = "ProductCatalogue";
  std::string dialogTemplate = "PurchaseDialog";
  // In the data folder; empty: receipts kept in memory only (tests).
  std::string receiptsFile = "store_receipts.json";
};

class LocalPurchases final : public PurchaseService, private PurchaseDialogHost {
 public:
  static constexpr const char* PaidCrashPoint = "store-paid";

  explicit LocalPurchases(LocalPurchaseSettings settings = {});
  ~LocalPurchases() override;
  LocalPurchases(const LocalPurchases&) = delete;
  LocalPurchases& operator=(const LocalPurchases&) = delete;

  void SetListener(PurchaseListener* listener) override { listener_ = listener; }
  PurchaseListener* Listener() const override { return listener_; }
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  std::vector<StoreProduct> Products() const override;
  void Purchase(const std::string& productId) override;
  void DeliverPendingPurchases() override;
  bool ConfirmPurchase(const std::string& transactionId) override;

  void SetOutcome(PurchaseOutcome outcome) { settings_.outcome = outcome; }
  PurchaseOutcome outcome() const { return settings_.outcome; }
  // The open dialog, or null (tests press its buttons).
  PurchaseDialog* dialog() const { return dialog_.get(); }

  // The receipts as the service keeps them.
  enum class TransactionState { Pending = 0, Finished = 1, Consumed = 2 };
  struct Transaction {
    std::string id;
    std::string product;
    TransactionState state = TransactionState::Pending;
    void Describe(FieldVisitor& f);
  };
  const std::vector<Transaction>& transactions() const { return transactions_; }
  std::string receiptsPath() const;

 private:
  void DialogConfirmed(PurchaseDialog& dialog) override;
  void DialogCancelled(PurchaseDialog& dialog) override;
  void DialogLost(PurchaseDialog& dialog) override;

  const ProductRecord* Find(const std::string& id) const;
  bool Owned(const std::string& productId) const;
  bool HasReceipt(const std::string& productId) const;
  bool Pending(const std::string& productId) const;
  void Fail(const std::string& productId, PurchaseFailure why);
  void CloseDialog();
  void LoadReceipts();
  bool SaveReceipts();
  // Ids are "TEST.N" from a counter; none is made twice, whatever the receipts file held.
  bool IdInUse(const std::string& id) const;
  void Advance();
  void SkipUsedIds();
  std::string NewTransactionId();

  LocalPurchaseSettings settings_;
  PurchaseListener* listener_ = nullptr;
  bool initialized_ = false;
  std::vector<ProductRecord> products_;
  std::vector<Transaction> transactions_;
  long long nextTransaction_ = 1;
  Ref<PurchaseDialog> dialog_;
  std::string dialogProduct_;
};

}  // namespace kf

KF_ENUM_NAMES(kf::ProductKind, "consumable", "non-consumable", "subscription")
KF_ENUM_NAMES(kf::LocalPurchases::TransactionState, "pending", "finished", "consumed")
