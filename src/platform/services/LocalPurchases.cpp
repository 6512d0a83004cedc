/*
 * Sells catalogue products through a dialog and keeps a receipt for each paid transaction.
 * Initialize must run first; Purchase then opens the dialog, and its answer comes back through
 * DialogConfirmed, DialogCancelled or DialogLost, which ignore a dialog other than the current
 * one. A confirmed payment is stored as Pending and then reported to the listener, and
 * ConfirmPurchase later turns it into Finished or Consumed. The list in transactions_ and the
 * counter nextTransaction_ are saved together, so a failed save has to be undone in memory too.
 */
#include "platform/services/LocalPurchases.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonRecords.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/storage/CrashPoint.h"
#include "platform/storage/Files.h"

namespace kf {

KF_REGISTER_CONFIG(ProductCatalogue);

void ProductRecord::Describe(FieldVisitor& f) {
  f("id", id);
  f("kind", kind);
  f("price", price);
  f("priceText", priceText);
  f("currency", currency);
  f("title", title);
}

void ProductCatalogue::Describe(FieldVisitor& f) { f("products", products); }

void LocalPurchases::Transaction::Describe(FieldVisitor& f) {
  f("id", id);
  f("product", product);
  f("state", state);
}

namespace {
// The receipts file's whole record.
struct ReceiptsRecord {
  long long nextTransaction = 1;
  std::vector<LocalPurchases::Transaction> transactions;
  // LoadReceipts and SaveReceipts both go through this description, so a changed name here affects
  // how receipts already on disk are read.
  void Describe(FieldVisitor& f) {
    f("nextTransaction", nextTransaction);
    f("transactions", transactions);
  }
};

constexpr const char* kIdPrefix = "TEST.";

// N of an id "TEST.N" this service made (N a whole positive number), else nothing.
std::optional<long long> TestTransactionNumber(const std::string& id) {
  const std::size_t prefix = std::strlen(kIdPrefix);
  if (id.compare(0, prefix, kIdPrefix) != 0 || id.size() == prefix) return std::nullopt;
  long long n = 0;
  const char* b = id.data() + prefix;
  const char* e = id.data() + id.size();
  auto [p, ec] = std::from_chars(b, e, n);
  // The whole rest of the id must be a number that fits: "TEST.12" gives 12, while "TEST.12x"
  // stops before the end and a number too large sets ec.
  if (ec != std::errc() || p != e || n < 0) return std::nullopt;
  return n;
}

const char* FailureName(PurchaseFailure why) {
  switch (why) {
    case PurchaseFailure::Cancelled: return "cancelled";
    case PurchaseFailure::PaymentDeclined: return "payment declined";
    case PurchaseFailure::AlreadyOwned: return "already owned";
    case PurchaseFailure::UnknownProduct: return "unknown product";
    case PurchaseFailure::Busy: return "another purchase is in progress";
    case PurchaseFailure::NotInitialized: return "the store is not initialised";
  }
  return "?";
}
}  // namespace

// An unknown text leaves `out` as it was.
bool ParsePurchaseOutcome(const std::string& text, PurchaseOutcome& out) {
  if (text == "success") out = PurchaseOutcome::Success;
  else if (text == "cancel") out = PurchaseOutcome::Cancel;
  else if (text == "fail") out = PurchaseOutcome::Fail;
  else return false;
  return true;
}

LocalPurchases::LocalPurchases(LocalPurchaseSettings settings) : settings_(std::move(settings)) {}

LocalPurchases::~LocalPurchases() {
  if (PurchaseDialog* d = dialog_.get()) {
    // Without this the dialog's OnDestroy would call DialogLost on a service that is already gone.
    d->Unbind();
    Destroy(&d->gameObject());
  }
}

// An empty result means memory only: LoadReceipts then finds nothing and SaveReceipts reports
// success.
std::string LocalPurchases::receiptsPath() const {
  if (settings_.receiptsFile.empty() || DataFolder::Path().empty()) return "";
  return DataFolder::File(settings_.receiptsFile);
}

void LocalPurchases::Initialize() {
  if (initialized_) return;
  products_.clear();
  if (auto catalogue = AssetDatabase::Load<ProductCatalogue>(settings_.catalogue)) {
    for (const ProductRecord& p : catalogue->products) {
      // Find searches the products accepted so far, so the first of two equal ids wins.
      if (p.id.empty() || Find(p.id)) {
        Log::Error("store: the catalogue \"", settings_.catalogue, "\" lists a product without an id or twice (\"",
                   p.id, "\"); it is left out");
        continue;
      }
      products_.push_back(p);
    }
  } else {
    Log::Error("store: no product catalogue \"", settings_.catalogue, "\"; the store sells nothing");
  }
  // Comes after the catalogue, because loading checks each receipt's product with Find.
  LoadReceipts();
  initialized_ = true;
  Log::Info("store: initialised in test mode with ", products_.size(), " products and ", transactions_.size(),
            " receipts");
}

// The pointer is into products_, which only Initialize changes.
const ProductRecord* LocalPurchases::Find(const std::string& id) const {
  for (const ProductRecord& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

bool LocalPurchases::HasReceipt(const std::string& productId) const {
  for (const Transaction& t : transactions_)
    if (t.product == productId && t.state != TransactionState::Consumed) return true;
  return false;
}

bool LocalPurchases::Pending(const std::string& productId) const {
  for (const Transaction& t : transactions_)
    if (t.product == productId && t.state == TransactionState::Pending) return true;
  return false;
}

// A pending receipt counts too, so a non-consumable cannot be bought again while it waits for
// confirmation. A consumable is never owned and can be bought repeatedly.
bool LocalPurchases::Owned(const std::string& productId) const {
  const ProductRecord* p = Find(productId);
  return p && p->kind != ProductKind::Consumable && HasReceipt(productId);
}

std::vector<StoreProduct> LocalPurchases::Products() const {
  std::vector<StoreProduct> out;
  if (!initialized_) return out;
  for (const ProductRecord& p : products_)
    out.push_back({p.id, p.kind, p.price, p.priceText, p.currency, p.title, HasReceipt(p.id), Pending(p.id)});
  return out;
}

void LocalPurchases::Fail(const std::string& productId, PurchaseFailure why) {
  Log::Info("store: the purchase of \"", productId, "\" did not go through (", FailureName(why), ")");
  if (listener_) listener_->OnPurchaseFailed(productId, why);
}

// Each refusal reaches the listener through Fail before this call returns. Success here only means
// that the dialog is open; the outcome follows from its callbacks.
void LocalPurchases::Purchase(const std::string& productId) {
  if (!initialized_) return Fail(productId, PurchaseFailure::NotInitialized);
  const ProductRecord* p = Find(productId);
  if (!p) return Fail(productId, PurchaseFailure::UnknownProduct);
  if (dialog_) return Fail(productId, PurchaseFailure::Busy);
  if (Owned(productId)) return Fail(productId, PurchaseFailure::AlreadyOwned);
  auto t = AssetDatabase::Load<Template>(settings_.dialogTemplate);
  GameObject* go = t ? Instantiate(*t) : nullptr;
  PurchaseDialog* dialog = go ? go->GetComponent<PurchaseDialog>() : nullptr;
  if (!dialog) {
    Log::Error("store: the purchase dialog \"", settings_.dialogTemplate, "\" is missing or has no PurchaseDialog");
    if (go) Destroy(go);
    return Fail(productId, PurchaseFailure::Busy);
  }
  DontDestroyOnLoad(go);
  // Both fields are set before Begin gives the dialog its host, since the callbacks compare
  // against dialog_ and read dialogProduct_.
  dialog_ = Ref<PurchaseDialog>(dialog);
  dialogProduct_ = productId;
  dialog->Begin(this, p->title.empty() ? p->id : p->title, p->priceText);
}

// Unbinding comes before Destroy so that closing is not reported as a lost dialog. Clearing
// dialog_ lets a listener start the next purchase from its callback without getting Busy.
void LocalPurchases::CloseDialog() {
  GameObject* go = dialog_ ? &dialog_->gameObject() : nullptr;
  if (PurchaseDialog* d = dialog_.get()) d->Unbind();
  dialog_ = Ref<PurchaseDialog>();
  if (go) Destroy(go);
}

void LocalPurchases::DialogConfirmed(PurchaseDialog& dialog) {
  if (dialog_.get() != &dialog) return;
  // Copied because a listener may call Purchase, which overwrites dialogProduct_.
  const std::string productId = dialogProduct_;
  CloseDialog();
  if (settings_.outcome == PurchaseOutcome::Cancel) return Fail(productId, PurchaseFailure::Cancelled);
  if (settings_.outcome == PurchaseOutcome::Fail) return Fail(productId, PurchaseFailure::PaymentDeclined);
  // Paid: the receipt is kept before anyone hears of it.
  Transaction t;
  // Remembered because NewTransactionId moves the counter on. With the counter at 5 the id is
  // "TEST.5" and the counter becomes 6; if the save fails, both the receipt and the step are taken
  // back.
  const long long counter = nextTransaction_;
  t.id = NewTransactionId();
  t.product = productId;
  transactions_.push_back(t);
  if (!SaveReceipts()) {
    // A store that cannot keep the receipt takes no money.
    transactions_.pop_back();
    nextTransaction_ = counter;
    return Fail(productId, PurchaseFailure::PaymentDeclined);
  }
  // A run that ends here has the receipt on file as Pending, so DeliverPendingPurchases can hand
  // it over at the next start.
  CrashPoint(PaidCrashPoint);
  Log::Info("store: \"", productId, "\" paid, transaction ", t.id);
  if (listener_) listener_->OnPurchaseCompleted({t.id, t.product});
}

void LocalPurchases::DialogCancelled(PurchaseDialog& dialog) {
  if (dialog_.get() != &dialog) return;
  const std::string productId = dialogProduct_;
  CloseDialog();
  Fail(productId, PurchaseFailure::Cancelled);
}

void LocalPurchases::DialogLost(PurchaseDialog& dialog) {
  if (dialog_.get() != &dialog) return;
  // The dialog is already being destroyed, so only the reference is dropped; CloseDialog would
  // destroy it a second time.
  dialog_ = Ref<PurchaseDialog>();
  Fail(dialogProduct_, PurchaseFailure::Cancelled);
}

void LocalPurchases::DeliverPendingPurchases() {
  if (!initialized_ || !listener_) return;
  // Copied: a listener confirms (and so changes the list) as it goes.
  std::vector<StoreTransaction> pending;
  for (const Transaction& t : transactions_)
    if (t.state == TransactionState::Pending) pending.push_back({t.id, t.product});
  for (const StoreTransaction& t : pending) {
    Log::Info("store: transaction ", t.transactionId, " (\"", t.productId, "\") is still pending; delivered again");
    // Checked again on each turn, because a listener may remove itself during the loop.
    if (listener_) listener_->OnPurchaseCompleted(t);
  }
}

// Finds the pending transaction and saves its new state. When nothing pending matches, the result
// is true without a write, so confirming twice does no harm.
bool LocalPurchases::ConfirmPurchase(const std::string& transactionId) {
  for (Transaction& t : transactions_) {
    if (t.id != transactionId || t.state != TransactionState::Pending) continue;
    const ProductRecord* p = Find(t.product);
    // A product no longer in the catalogue has no known kind and becomes Finished, so its receipt
    // still counts in HasReceipt.
    t.state = p && p->kind == ProductKind::Consumable ? TransactionState::Consumed : TransactionState::Finished;
    if (SaveReceipts()) return true;
    t.state = TransactionState::Pending;  // delivered again next time
    return false;
  }
  return true;
}

void LocalPurchases::LoadReceipts() {
  // Reset first, so each early return below leaves an empty list and a counter of 1.
  transactions_.clear();
  nextTransaction_ = 1;
  const std::string path = receiptsPath();
  if (path.empty() || !Files::Exists(path)) return;
  auto text = Files::ReadAll(path);
  ReceiptsRecord record;
  std::string error;
  if (!text || !RecordFromJson(record, *text, error)) {
    const std::string aside = Files::MoveAside(path, "unreadable");
    Log::Error("store: the receipts file ", path, " cannot be read (", text ? error : "no access",
               "); it is kept as ", aside, " and the store starts without receipts");
    return;
  }
  // The counter the ids are made from: past the file's own and past every id it made.
  long long next = std::max(record.nextTransaction, 1LL);
  for (Transaction& t : record.transactions) {
    if (t.id.empty() || t.product.empty()) {
      Log::Warning("store: a receipt without a transaction id or product is ignored");
      continue;
    }
    // A transaction is confirmed by its id: a second receipt with the same id is not another one.
    if (IdInUse(t.id)) {
      Log::Warning("store: a second receipt of transaction ", t.id, " is ignored");
      continue;
    }
    // Only a warning: the receipt is kept, and its transaction can still be delivered and
    // confirmed.
    if (!Find(t.product)) Log::Warning("store: a receipt names \"", t.product, "\", which the catalogue does not sell");
    // With a file counter of 3 and a receipt "TEST.7", next becomes 8. The largest number cannot
    // be raised without overflow, so it stays as it is. Ids of another form do not move the
    // counter.
    if (const std::optional<long long> n = TestTransactionNumber(t.id); n && *n >= next)
      next = *n < std::numeric_limits<long long>::max() ? *n + 1 : *n;
    transactions_.push_back(std::move(t));
  }
  // A counter behind the receipts it wrote (a hand-edited file) never reuses an id.
  nextTransaction_ = next;
  // Needed when the counter stopped at the largest number and that id is taken: Advance then wraps
  // to 1 and the search goes on to the first free number.
  SkipUsedIds();
}

bool LocalPurchases::IdInUse(const std::string& id) const {
  return std::any_of(transactions_.begin(), transactions_.end(), [&](const Transaction& t) { return t.id == id; });
}

// Wraps to 1 at the largest value, since signed overflow is undefined.
void LocalPurchases::Advance() {
  nextTransaction_ = nextTransaction_ < std::numeric_limits<long long>::max() ? nextTransaction_ + 1 : 1;
}

void LocalPurchases::SkipUsedIds() {
  // Ends: there are fewer receipts than numbers.
  while (IdInUse(kIdPrefix + std::to_string(nextTransaction_))) Advance();
}

// The id counts as used only once the caller adds its transaction to transactions_; the counter
// has moved on by then.
std::string LocalPurchases::NewTransactionId() {
  SkipUsedIds();
  std::string id = kIdPrefix + std::to_string(nextTransaction_);
  Advance();
  return id;
}

// Writes the whole list and the counter in one record. On false the caller must restore what it
// changed in memory, as DialogConfirmed and ConfirmPurchase do.
bool LocalPurchases::SaveReceipts() {
  const std::string path = receiptsPath();
  if (path.empty()) return true;
  ReceiptsRecord record;
  record.nextTransaction = nextTransaction_;
  record.transactions = transactions_;
  if (Files::Replace(path, RecordToJson(record) + "\n")) return true;
  Log::Error("store: cannot write the receipts file ", path);
  return false;
}

}  // namespace kf
