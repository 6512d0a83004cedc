/*
 * Keeps the list of granted products and their counts in memory, mirrors it as JSON text in Prefs,
 * and turns a completed purchase into a grant. Control runs from Invoke_OnPurchaseCompleteEvent
 * through OnPurchaseCompleteEventHandler, which finds the shop item, to GrantAndRecord, which
 * buys, counts and commits. A false from either step travels back to the caller and the listeners
 * are not called. LoadPurchasedItems has to run before the first save, because a save writes the
 * whole list over the stored text.
 */
#include "services/Purchaser.h"

#include <algorithm>
#include <limits>

#include "platform/assets/Fields.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/JsonRecords.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

namespace kf {

void Purchaser::Describe(FieldVisitor& f) { f("_shopItems", _shopItems); }

void Purchaser::OnApplicationPause(bool) { SavePurchasedItems(); }
void Purchaser::OnApplicationFocus(bool) { SavePurchasedItems(); }
void Purchaser::OnApplicationQuit() { SavePurchasedItems(); }

// Only the name is compared: an entry whose stored Count is 0 still answers true.
bool Purchaser::IsPurchased(const std::string& name) const {
  for (const PurchasedItem& p : purchased_)
    if (p.Name == name) return true;
  return false;
}

// Entries gather in a local list and move into purchased_ only when every one has passed, so a
// single bad entry means none is taken over. A missing or empty text is a plain empty list, not an
// error.
void Purchaser::LoadPurchasedItems() {
  purchased_.clear();
  const std::string text = Prefs::GetString(PurchasedItemsKey, "");
  if (text.empty()) return;
  std::string error;
  auto j = ParseJson(text, PurchasedItemsKey, error, JsonShape::Array);
  std::vector<PurchasedItem> items;
  if (j) {
    for (const Json& e : *j) {
      // A count is read only when it converts exactly (a number past 32 bits is not read as another one).
      auto fits = [](const Json& c) {
        constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        // Unsigned numbers are compared as unsigned: 18446744073709551615 turned into a long long
        // would be -1 and pass both bounds.
        if (c.is_number_unsigned()) return c.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
        return c.is_number_integer() && c.get<long long>() >= lo && c.get<long long>() <= hi;
      };
      // Each test guards the next: a key is looked up only after contains has found it, since a
      // lookup on a const object cannot add a missing one.
      if (!e.is_object() || !e.contains("Name") || !e["Name"].is_string() || !e.contains("Count") ||
          !fits(e["Count"])) {
        error = "an entry is not {\"Name\": text, \"Count\": a 32-bit whole number}: " + e.dump();
        // Sends a bad entry down the same path as text that does not parse. The entry lives inside
        // j, so the message is built before the reset and the loop is left right after it.
        j.reset();
        break;
      }
      items.push_back({e["Name"].get<std::string>(), e["Count"].get<int>()});
    }
  }
  if (!j) {
    // Kept aside: the receipts still restore what was bought, and nothing is lost unseen.
    Log::Error("store: the stored purchases cannot be read (", error, "); kept as \"", UnreadableItemsKey,
               "\", the list starts empty");
    // The text is copied to the other key before its own key is deleted. With that key gone, the
    // next load does not meet the same bad text again.
    Prefs::SetString(UnreadableItemsKey, text);
    Prefs::DeleteKey(PurchasedItemsKey);
    Prefs::Save();
    return;
  }
  purchased_ = std::move(items);
}

// An empty list is stored as "[]", which loads back as an empty list.
bool Purchaser::SavePurchasedItems() {
  Json arr = Json::array();
  for (const PurchasedItem& p : purchased_) {
    Json e = Json::object();
    e["Name"] = p.Name;
    e["Count"] = p.Count;
    arr.push_back(std::move(e));
  }
  Prefs::SetString(PurchasedItemsKey, arr.dump());
  return Prefs::Save();
}

// Empty references and objects without a shop item are skipped, so callers never meet a null. The
// pointers belong to the scene's objects.
std::vector<IShopItem*> Purchaser::ShopItems() const {
  std::vector<IShopItem*> items;
  for (const auto& go : _shopItems)
    if (IShopItem* item = go ? go->GetComponent<IShopItem>() : nullptr) items.push_back(item);
  return items;
}

// One active and two hidden items of the same name give the active one; two hidden ones alone give
// null, as neither can be preferred. `why` is written only when null is returned.
IShopItem* Purchaser::ItemFor(const std::string& name, std::string& why) const {
  std::vector<IShopItem*> active, all;
  for (IShopItem* item : ShopItems()) {
    if (item->ItemName() != name) continue;
    all.push_back(item);
    if (item->ItemObject().activeInHierarchy()) active.push_back(item);
  }
  if (active.size() == 1) return active[0];
  if (active.size() > 1) {
    why = std::to_string(active.size()) + " active shop items are named \"" + name + "\"";
    return nullptr;
  }
  // A purchase delivered again at start-up may be of an offer the shop no longer shows.
  if (all.size() == 1) return all[0];
  why = all.empty() ? "no shop item is named \"" + name + "\""
                    : std::to_string(all.size()) + " hidden shop items are named \"" + name + "\"";
  return nullptr;
}

// CanBuy is asked before the batch opens, so a refusal leaves nothing to store. The result of
// SavePurchasedItems is not read, because Commit decides whether the grant counts as stored.
bool Purchaser::GrantAndRecord(IShopItem& item, const std::string& name, const ShopItemOptions& options) {
  std::string why;
  if (!item.CanBuy(why)) {
    Log::Error("store: \"", name, "\" cannot be granted: ", why);
    return false;
  }
  PrefsBatch batch;
  if (!item.Buy(options)) {
    // CanBuy said yes: whatever the item stored stays with the commit, the record too, so it is never granted twice.
    Log::Error("store: granting \"", name, "\" went wrong part way; it is recorded as granted");
  }
  auto it = std::find_if(purchased_.begin(), purchased_.end(), [&](const PurchasedItem& p) { return p.Name == name; });
  if (it == purchased_.end()) {
    // A new entry starts at 0 and the shared increment below makes it 1; the second purchase makes
    // it 2.
    purchased_.push_back({name, 0});
    // push_back may move the elements and invalidate `it`, so the iterator is taken anew.
    it = purchased_.end() - 1;
  }
  // The count stops at the largest int, as signed overflow is undefined.
  if (it->Count < std::numeric_limits<int>::max()) ++it->Count;
  RecordWithGrant();
  SavePurchasedItems();
  if (batch.Commit()) return true;
  Log::Error("store: the grant of \"", name, "\" could not be stored yet; its transaction stays pending");
  return false;
}

bool Purchaser::OnPurchaseCompleteEventHandler(const Product& product) {
  std::string why;
  IShopItem* item = ItemFor(product.Id, why);
  if (!item) {
    Log::Error("store: the purchase of \"", product.Id, "\" is not granted: ", why);
    return false;
  }
  return GrantAndRecord(*item, product.Id, {{kApplyInstantly, true}});
}

bool Purchaser::Invoke_OnPurchaseCompleteEvent(const Product& product) {
  if (!OnPurchaseCompleteEventHandler(product)) return false;
  onPurchaseComplete_(product);
  return true;
}

void Purchaser::Invoke_OnStoreInitializationComplete() { onInitialized_(); }

}  // namespace kf
