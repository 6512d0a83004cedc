#pragma once
// The store over the platform's purchase service. It starts the service,
// watches for the end of its initialisation, then builds the product list,
// takes the transactions still pending from an earlier run and restores what
// the service holds receipts for. A completed purchase is reported to
// analytics and granted through its shop item.
//
// Exactly once: the service keeps a paid transaction pending until the store
// confirms it. The store stores the transaction's id in the same commit as
// the grant ("StoreGrantedTransactions"), and only then confirms; a
// transaction delivered again whose id is stored is confirmed without a second
// grant. So a death between the payment and the grant grants it at the next
// start, and a death between the grant and the confirmation grants nothing new.
#include <string>
#include <vector>

#include "platform/scene/ServiceLocator.h"
#include "platform/services/PurchaseService.h"
#include "services/Purchaser.h"

namespace kf {

class IAnalytics;
class ILevelRun;

class StorePurchaser final : public Purchaser, public PurchaseListener {
 public:
  static constexpr const char* GrantedTransactionsKey = "StoreGrantedTransactions";
  static constexpr const char* GrantedCrashPoint = "store-granted";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RestorePurchases() override;

  // PurchaseListener
  void OnPurchaseCompleted(const StoreTransaction& transaction) override;
  void OnPurchaseFailed(const std::string& productId, PurchaseFailure why) override;

  const std::vector<std::string>& grantedTransactions() const { return granted_; }

 private:
  void InitializationHandler();
  void Confirm(const std::string& transactionId);
  void RecordWithGrant() override;
  void LoadGranted();
  void SaveGranted();

  ServiceRef<PurchaseService> service_;
  ServiceRef<IAnalytics> analytics_;
  ServiceRef<ILevelRun> run_;
  std::vector<std::string> granted_;
  std::string granting_;
};

}  // namespace kf
