/*
 * Grants boosters in two stages: CanBuy checks the item's settings and finds a destination, then
 * Buy repeats that check and writes. A live hero's inventory is preferred, and the stored JSON is
 * used only when no hero inventory exists. Awake must run first to take both service references.
 */
#include "services/BoosterShopItem.h"

#include "economy/IInventory.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "player/IHero.h"

namespace kf {

KF_REGISTER_COMPONENT(BoosterShopItem);

namespace {
constexpr const char* kInventoryKey = "Inventory";
// The enum is compared as an integer because the field is filled from outside; values 0 to 2 pass,
// so a further kind needs a higher bound here.
bool KnownKind(kf::BoosterName n) { return static_cast<int>(n) >= 0 && static_cast<int>(n) <= 2; }
}  // namespace

void BoosterShopItem::Describe(FieldVisitor& f) {
  ShopItem::Describe(f);
  f("BoosterName", BoosterName);
  f("BoosterData", BoosterData);
  f("Amount", Amount);
  f("AmountText", AmountText);
}

void BoosterShopItem::Awake() {
  hero_ = Services().Ref<IHero>();
  store_ = Services().Ref<IInventoryStore>();
  if (AmountText) AmountText->SetText(std::to_string(Amount));
}

bool BoosterShopItem::CanBuy(std::string& why) const {
  if (Amount <= 0) return true;  // grants nothing, and that cannot fail
  if (!KnownKind(BoosterName)) {
    why = UnknownKindError;
    return false;
  }
  // The record must be of the item's own kind, or the boosters would be added with another kind's
  // data.
  if (!BoosterData || BoosterData->BoosterName != BoosterName) {
    why = "\"" + Name + "\" has no " + BoosterNameText(BoosterName) + " data record";
    return false;
  }
  IHero* hero = hero_.get();
  if (hero && hero->Inventory()) return true;
  if (!store_) {
    why = "there is neither a hero nor a stored inventory to put boosters in";
    return false;
  }
  return true;
}

bool BoosterShopItem::Buy(const ShopItemOptions&) {
  if (Amount <= 0) return true;
  if (!KnownKind(BoosterName)) {
    Log::Error(UnknownKindError);
    return false;
  }
  std::string why;
  if (!CanBuy(why)) {
    Log::Error("store: ", why);
    return false;
  }
  IHero* hero = hero_.get();
  if (IInventory* inventory = hero ? hero->Inventory() : nullptr) {
    for (int i = 0; i < Amount; ++i) inventory->AddNew(BoosterName, BoosterData.shared());
    hero->SaveInventory();
    return true;
  }
  // No hero here: the stored inventory is the hero's, read and written back whole.
  IInventoryStore* store = store_.get();
  // store is not null here: CanBuy succeeded without a hero inventory, which requires store_. A
  // missing key means a fresh, empty inventory.
  std::unique_ptr<IInventory> inventory =
      Prefs::HasKey(kInventoryKey) ? store->FromJson(Prefs::GetString(kInventoryKey)) : store->MakeEmpty();
  // Returning before SetString leaves the unreadable stored text as it was.
  if (!inventory) {
    Log::Error("store: the stored inventory cannot be read; \"", Name, "\" is not granted now");
    return false;
  }
  for (int i = 0; i < Amount; ++i) inventory->AddNew(BoosterName, BoosterData.shared());
  Prefs::SetString(kInventoryKey, inventory->ToJson());
  Prefs::Save();
  return true;
}

}  // namespace kf
