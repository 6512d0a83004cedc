/*
 * Drives the purchase service and feeds its transactions into the base class's grant. Awake loads
 * the stored lists and registers the listener, Start initialises the service, and Update polls
 * until it is ready and raises the event that runs InitializationHandler. From then on each
 * transaction passes through OnPurchaseCompleted: known id, product lookup, report, grant,
 * confirmation. granting_ carries the current transaction's id to RecordWithGrant, which the base
 * calls inside its commit; granted_ holds the ids stored but not yet confirmed.
 */
#include "services/StorePurchaser.h"

#include <algorithm>

#include "core/ILevelRun.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/JsonRecords.h"
#include "platform/log/Log.h"
#include "platform/storage/CrashPoint.h"
#include "platform/storage/Prefs.h"
#include "services/IAnalytics.h"

namespace kf {

KF_REGISTER_COMPONENT(StorePurchaser);

namespace {
// Returns false and leaves `out` unset for a value outside the enumeration, so the caller must not
// read it then.
bool MapKind(ProductKind kind, Product::ProductType& out) {
  switch (kind) {
    case ProductKind::Consumable: out = Product::ProductType::CONSUMABLE; return true;
    case ProductKind::NonConsumable: out = Product::ProductType::NON_CONSUMABLE; return true;
    case ProductKind::Subscription: out = Product::ProductType::SUBSCRIPTION; return true;
  }
  return false;
}
}  // namespace

void StorePurchaser::Awake() {
  service_ = Services().Ref<PurchaseService>();
  analytics_ = Services().Ref<IAnalytics>();
  run_ = Services().Ref<ILevelRun>();
  LoadPurchasedItems();
  LoadGranted();
  OnStoreInitializationComplete().Add(this, &StorePurchaser::InitializationHandler);
  // Registered in Awake, before Start initialises the service, and after both stored lists are
  // loaded, so a delivery can be checked against them.
  if (PurchaseService* s = service_.get()) s->SetListener(this);
}

void StorePurchaser::Start() {
  if (PurchaseService* s = service_.get()) s->Initialize();
  else Log::Error("store: no purchase service; nothing can be bought");
}

void StorePurchaser::OnDestroy() {
  if (PurchaseService* s = service_.get())
    if (s->Listener() == this) s->SetListener(nullptr);
  OnStoreInitializationComplete().RemoveReceiver(this);
  SavePurchasedItems();
}

void StorePurchaser::Update() {
  if (_isInitializationComplete) return;
  PurchaseService* s = service_.get();
  if (!s || !s->IsInitialized()) return;
  // Set before the event is raised, so listeners already see the store as ready and the next
  // Update does not raise it again.
  _isInitializationComplete = true;
  Invoke_OnStoreInitializationComplete();
}

void StorePurchaser::InitializationHandler() {
  // Cleared first because a rebuild on top of old entries would list products twice, and
  // OnPurchaseCompleted refuses a product listed twice.
  products_.clear();
  if (PurchaseService* s = service_.get())
    for (const StoreProduct& p : s->Products()) {
      Product::ProductType type;
      if (!MapKind(p.kind, type)) {
        Log::Error("store: product \"", p.id, "\" has a kind out of range (", static_cast<int>(p.kind), ")");
        continue;
      }
      products_.emplace_back(p.id, type, static_cast<float>(p.price), p.priceText, p.currency);
    }
  // What an earlier run paid for and did not grant comes first; restore skips it.
  if (PurchaseService* s = service_.get()) s->DeliverPendingPurchases();
  RestorePurchases();
}

void StorePurchaser::RestorePurchases() {
  PurchaseService* s = service_.get();
  if (!s) return;
  // The copy keeps `p` valid while the loop grants items.
  const std::vector<StoreProduct> products = s->Products();
  for (IShopItem* item : ShopItems()) {
    const std::string& name = item->ItemName();
    auto p = std::find_if(products.begin(), products.end(), [&](const StoreProduct& sp) { return sp.id == name; });
    if (p == products.end() || !p->hasReceipt) continue;
    // A pending transaction is granted through its delivery, never here as well.
    if (p->pending || IsPurchased(name)) continue;
    // A restored "mega_pack_1" is put on at once; a name without the fragment is only given back
    // as owned.
    const bool apply = name.find(MegaPackFragment) != std::string::npos;
    Log::Info("store: restoring \"", name, "\" from its receipt");
    // granting_ is empty here, so only the count is recorded, no transaction id. An item that
    // CanBuy refuses stays unrecorded and is tried again at the next restore.
    GrantAndRecord(*item, name, {{kApplyInstantly, apply}});
  }
}

void StorePurchaser::OnPurchaseCompleted(const StoreTransaction& t) {
  // Comes before the analytics report, so a delivery that only lacks its confirmation is not
  // reported as a payment again.
  if (std::find(granted_.begin(), granted_.end(), t.transactionId) != granted_.end()) {
    Log::Info("store: transaction ", t.transactionId, " was granted before; it is only confirmed now");
    Confirm(t.transactionId);
    return;
  }
  const Product* product = nullptr;
  // Counts every match instead of stopping at the first, since two products with one id leave it
  // open which was paid for.
  int matches = 0;
  for (const Product& p : products_)
    if (p.Id == t.productId) {
      product = &p;
      ++matches;
    }
  if (matches != 1) {
    Log::Error("store: the purchased product \"", t.productId, "\" is ", matches ? "listed more than once" : "not listed",
               "; transaction ", t.transactionId, " stays pending");
    return;
  }
  if (IAnalytics* a = analytics_.get()) {
    ILevelRun* run = run_.get();
    a->ReportPaymentSucceed(run ? run->LevelNumber() : 0, run ? run->StageIndex() : 0, product->Id,
                            product->IsoCurrencyCode, product->Price);
  }
  granting_ = t.transactionId;
  // `product` points into products_; the copy stays valid for the listeners even if that list is
  // rebuilt meanwhile.
  const Product copy = *product;
  const bool granted = Invoke_OnPurchaseCompleteEvent(copy);
  // Cleared on success and failure alike, so a later restore does not store this id with its own
  // grant.
  granting_.clear();
  if (!granted) {
    Log::Error("store: transaction ", t.transactionId, " stays pending; it is delivered again at the next start");
    return;
  }
  // Lies between the stored grant and the confirmation, the gap that the stored id covers.
  CrashPoint(GrantedCrashPoint);
  Confirm(t.transactionId);
}

void StorePurchaser::OnPurchaseFailed(const std::string&, PurchaseFailure) {}

// Called from GrantAndRecord before its Commit, which puts the id into the same commit as the
// goods and the count.
void StorePurchaser::RecordWithGrant() {
  if (granting_.empty()) return;
  granted_.push_back(granting_);
  SaveGranted();
}

void StorePurchaser::Confirm(const std::string& transactionId) {
  PurchaseService* s = service_.get();
  // Still pending: the id stays, so its next delivery is confirmed, not granted.
  if (!s || !s->ConfirmPurchase(transactionId)) return;
  // The service no longer delivers it: the id need not be kept.
  granted_.erase(std::remove(granted_.begin(), granted_.end(), transactionId), granted_.end());
  SaveGranted();
}

void StorePurchaser::LoadGranted() {
  granted_.clear();
  const std::string text = Prefs::GetString(GrantedTransactionsKey, "");
  if (text.empty()) return;
  std::string error;
  auto j = ParseJson(text, GrantedTransactionsKey, error, JsonShape::Array);
  if (!j) {
    // Kept as it is: a transaction is then granted at most once more, never lost.
    Log::Error("store: the granted transactions cannot be read (", error, ")");
    return;
  }
  // Entries that are not text are skipped and the rest still count, unlike the purchase list,
  // where one bad entry rejects all.
  for (const Json& e : *j)
    if (e.is_string()) granted_.push_back(e.get<std::string>());
}

void StorePurchaser::SaveGranted() {
  Json arr = Json::array();
  for (const std::string& id : granted_) arr.push_back(id);
  Prefs::SetString(GrantedTransactionsKey, arr.dump());
  Prefs::Save();
}

}  // namespace kf
