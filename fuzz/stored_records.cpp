// JSON records the game keeps in Prefs: read leniently (missing members keep
// their defaults, unknown ones are ignored), or refused with a reason; never
// an exception, and a record that was read writes out and reads back.
// The game's own readers are driven too: the hero's inventory ("Inventory",
// InventoryStore), the skins' unlock states ("skinsdata", as SkinRepository
// reads them), the skin service's keys ("Skins", "CurrChSkin",
// "CurrWSkin") over the shipped skin catalogue, the opened wood chests
// ("chestsdata", as ChestsRepository reads them), the store's list of what was
// bought ("PurchasedItems", as Purchaser reads it) and the purchase service's
// receipts file ("store_receipts.json", as LocalPurchases reads it at its
// start over the shipped product catalogue), and the interface's translation
// tables (resources/Localization/<Language>.json, as LocalLocale reads them).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "economy/ChestsRepository.h"
#include "economy/IInventory.h"
#include "economy/InventoryStore.h"
#include "platform/assets/Asset.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/JsonRecords.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/services/LocalLocale.h"
#include "platform/services/LocalPurchases.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "services/Purchaser.h"
#include "skins/PlayerSkinService.h"
#include "skins/Skin.h"
#include "skins/SkinRepository.h"

namespace {

// The shapes of the stored records: skin states with their slots, and booster
// records chosen by "ChildType" with nested lists.
struct SkinState {
  std::string Name;
  bool IsUnlocked = false;
  int AdsWatched = 0;
  float Progress = 0;
  std::vector<int> Slots;
  void Describe(kf::FieldVisitor& f) {
    f("Name", Name);
    f("IsUnlocked", IsUnlocked);
    f("AdsWatched", AdsWatched);
    f("Progress", Progress);
    f("Slots", Slots);
  }
};

struct Purchases {
  std::vector<std::string> Ids;
  std::vector<int> Counts;
  std::vector<SkinState> Skins;
  void Describe(kf::FieldVisitor& f) {
    f("Ids", Ids);
    f("Counts", Counts);
    f("Skins", Skins);
  }
};

struct Booster {
  virtual ~Booster() = default;
  int Count = 0;
  virtual void Describe(kf::FieldVisitor& f) { f("Count", Count); }
};
struct Hammer : Booster {
  float Duration = 0;
  void Describe(kf::FieldVisitor& f) override {
    Booster::Describe(f);
    f("Duration", Duration);
  }
};

template <class T>
void RoundTrip(const std::string& text) {
  T record;
  std::string error;
  if (!kf::RecordFromJson(record, text, error)) {
    if (error.empty()) std::abort();
    return;
  }
  T again;
  if (!kf::RecordFromJson(again, kf::RecordToJson(record), error)) std::abort();
  if (kf::RecordToJson(again) != kf::RecordToJson(record)) std::abort();
}

// "Inventory": text that is not a stored inventory reads as null; one that
// reads writes out a text that reads back to the very same text (boosters it
// could not read included), and its counts add up.
void StoredInventory(const std::string& text) {
  static const kf::InventoryStore store;
  auto inventory = store.FromJson(text);
  if (!inventory) return;
  int counted = 0;
  for (kf::BoosterName kind : {kf::BoosterName::Hammer, kf::BoosterName::MedKit, kf::BoosterName::Shield}) {
    const int n = inventory->Count(kind);
    if (n < 0 || (n > 0) != (inventory->First(kind) != nullptr)) std::abort();
    counted += n;
  }
  if (counted != inventory->BoosterCount()) std::abort();
  const std::string written = inventory->ToJson();
  auto again = store.FromJson(written);
  if (!again || again->ToJson() != written || again->BoosterCount() != inventory->BoosterCount()) std::abort();
}

// The shipped catalogue as the skin service sees it (the lists SkinRepository
// takes from its SkinCatalogue asset).
class ShippedCatalogue final : public kf::ISkinCatalog {
 public:
  explicit ShippedCatalogue(std::shared_ptr<kf::SkinCatalogue> c) : c_(std::move(c)) {
    for (auto& s : c_->characterSkins)
      if (s) skins_.push_back(s.get());
    for (auto& s : c_->weaponSkins)
      if (s) skins_.push_back(s.get());
  }
  const std::vector<kf::AssetRef<kf::CharacterSkin>>& CharacterSkins() const override { return c_->characterSkins; }
  const std::vector<kf::AssetRef<kf::WeaponSkin>>& WeaponSkins() const override { return c_->weaponSkins; }
  const std::vector<kf::AssetRef<kf::Skin>>& DefaultSkins() const override { return c_->defaultSkins; }
  const std::vector<kf::Skin*>& Skins() const override { return skins_; }
  kf::Skin* FindSkin(const std::string& name) const override {
    for (kf::Skin* s : skins_)
      if (s->Name == name) return s;
    return nullptr;
  }
  const std::vector<kf::SkinOpenInfo>& SkinsOpenInfo() const override { return c_->SkinsOpenInfo; }
  int SkinStage1() const override { return c_->SkinStage1; }
  int SkinStage2() const override { return c_->SkinStage2; }
  kf::Skin* GetSkinForOpen(int, int) const override { return nullptr; }
  int GetPrevSkinStage(int, int) const override { return 0; }
  kf::Skin* GetNextSkinForOpen(int, int, int&) const override { return nullptr; }
  void AddOrUpdateSkinData(const kf::Skin&) override {}
  void SaveSkinData() override {}

 private:
  std::shared_ptr<kf::SkinCatalogue> c_;
  std::vector<kf::Skin*> skins_;
};

struct SkinWorld {
  kf::ServiceLocator services;
  std::unique_ptr<ShippedCatalogue> catalogue;
};
SkinWorld* g_skins = nullptr;

template <class List>
bool Holds(const List& list, const kf::Skin* skin) {
  for (auto& s : list)
    if (s.get() == skin) return true;
  return false;
}

// The skin service's keys, one line each of the input: "Skins", then
// "CurrChSkin", then "CurrWSkin" (a key without its line is not stored).
// Reading changes nothing stored; the selection is always a catalogue skin of
// its kind (the stored one when the catalogue knows it); owning agrees with
// the owned list; adding and removing a skin keep every other one owned.
void SkinKeys(const std::string& text) {
  if (!g_skins) return;
  // A fresh store and service for each input: nothing one input stored or
  // logged once reaches the next.
  kf::PrefsStore prefs(":memory:");
  kf::Prefs::SetStore(&prefs);
  struct Detach {
    ~Detach() { kf::Prefs::SetStore(nullptr); }
  } detach;
  kf::PlayerSkinService service(g_skins->services.Ref<kf::ISkinCatalog>());
  const ShippedCatalogue& catalogue = *g_skins->catalogue;
  const char* keys[] = {kf::PlayerSkinService::SkinsKey, kf::PlayerSkinService::CurrentCharacterSkinKey,
                        kf::PlayerSkinService::CurrentWeaponSkinKey};
  std::size_t at = 0;
  for (const char* key : keys) {
    if (at > text.size()) break;
    const std::size_t end = std::min(text.find('\n', at), text.size());
    kf::Prefs::SetString(key, text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::pair<bool, std::string>> stored;
  for (const char* key : keys) stored.emplace_back(kf::Prefs::HasKey(key), kf::Prefs::GetString(key, ""));

  kf::CharacterSkin* hero = service.CurrentCharacterSkin();
  kf::WeaponSkin* weapon = service.CurrentWeaponSkin();
  if (!hero || !Holds(catalogue.CharacterSkins(), hero)) std::abort();
  if (!weapon || !Holds(catalogue.WeaponSkins(), weapon)) std::abort();
  for (auto& s : catalogue.CharacterSkins())
    if (stored[1].first && s->Name == stored[1].second && hero != s.get()) std::abort();
  for (auto& s : catalogue.WeaponSkins())
    if (stored[2].first && s->Name == stored[2].second && weapon != s.get()) std::abort();
  const std::vector<std::string> bought = service.GetBoughtSkins();
  if (service.GetSkinsInProfileAmount() != static_cast<int>(bought.size())) std::abort();
  std::vector<kf::Skin*> owned;
  for (kf::Skin* s : catalogue.Skins()) {
    const bool listed = std::find(bought.begin(), bought.end(), s->Name) != bought.end();
    if (service.IsSkinInProfile(*s) != listed) std::abort();
    if (listed) owned.push_back(s);
  }
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (kf::Prefs::HasKey(keys[i]) != stored[i].first || kf::Prefs::GetString(keys[i], "") != stored[i].second)
      std::abort();

  // One skin the profile lacks is added, then one it has is removed: the others stay owned.
  auto stillOwned = [&](const kf::Skin* except) {
    for (kf::Skin* s : owned)
      if (s != except && !service.IsSkinInProfile(*s)) std::abort();
  };
  for (kf::Skin* s : catalogue.Skins())
    if (!service.IsSkinInProfile(*s)) {
      service.AddSkinInProfile(*s);
      if (!service.IsSkinInProfile(*s)) std::abort();
      stillOwned(nullptr);
      owned.push_back(s);
      break;
    }
  if (!owned.empty()) {
    kf::Skin* gone = owned[text.size() % owned.size()];
    service.RemoveSkin(gone->Name);
    if (service.IsSkinInProfile(*gone)) std::abort();
    stillOwned(gone);
  }
}

// The store's facade with nothing to restore: only its stored list is read and written.
class PurchasedItemsReader final : public kf::Purchaser {
 public:
  void RestorePurchases() override {}
};

bool SameItems(const std::vector<kf::PurchasedItem>& a, const std::vector<kf::PurchasedItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Name != b[i].Name || a[i].Count != b[i].Count) return false;
  return true;
}

// "PurchasedItems": a list that reads is left as it was stored, each entry
// with the very name and count the text gave (a count that does not fit is
// not read as another number), and writes out a text that reads back to the
// same list; anything else is kept whole under "PurchasedItems_unreadable",
// the key goes and the list starts empty. Never lost unseen, never an abort.
void StoredPurchasedItems(const std::string& text) {
  kf::PrefsStore prefs(":memory:");
  kf::Prefs::SetStore(&prefs);
  struct Detach {
    ~Detach() { kf::Prefs::SetStore(nullptr); }
  } detach;
  kf::Prefs::SetString(kf::Purchaser::PurchasedItemsKey, text);
  PurchasedItemsReader reader;
  reader.LoadPurchasedItems();
  const std::vector<kf::PurchasedItem> items = reader.PurchasedItems();
  if (kf::Prefs::HasKey(kf::Purchaser::UnreadableItemsKey)) {
    if (text.empty() || kf::Prefs::GetString(kf::Purchaser::UnreadableItemsKey) != text) std::abort();
    if (kf::Prefs::HasKey(kf::Purchaser::PurchasedItemsKey) || !items.empty()) std::abort();
    return;
  }
  if (kf::Prefs::GetString(kf::Purchaser::PurchasedItemsKey) != text) std::abort();
  if (text.empty()) {
    if (!items.empty()) std::abort();
    return;
  }
  std::string error;
  const auto parsed = kf::ParseJson(text, "fuzz", error, kf::JsonShape::Array);
  if (!parsed || parsed->size() != items.size()) std::abort();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const kf::Json& e = (*parsed)[i];
    if (e.at("Name") != items[i].Name || e.at("Count") != items[i].Count) std::abort();
    if (!reader.IsPurchased(items[i].Name)) std::abort();
  }
  if (!reader.SavePurchasedItems()) std::abort();
  const std::string written = kf::Prefs::GetString(kf::Purchaser::PurchasedItemsKey);
  PurchasedItemsReader again;
  again.LoadPurchasedItems();
  if (kf::Prefs::HasKey(kf::Purchaser::UnreadableItemsKey) || !SameItems(again.PurchasedItems(), items)) std::abort();
  if (!again.SavePurchasedItems() || kf::Prefs::GetString(kf::Purchaser::PurchasedItemsKey) != written) std::abort();
}

// A data folder of the harness's own (in memory where the system has one:
// the receipts are replaced with fsync).
std::string g_receiptsFolder;

void ClearReceiptsFolder() {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(g_receiptsFolder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    std::filesystem::remove_all(it->path(), ec);
}

bool SameReceipts(const std::vector<kf::LocalPurchases::Transaction>& a,
                  const std::vector<kf::LocalPurchases::Transaction>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].product != b[i].product || a[i].state != b[i].state) return false;
  return true;
}

// "store_receipts.json": a file the service cannot read is moved aside, never
// overwritten, and it starts without receipts. What it reads has an id and a
// product on every receipt and no id twice, and the products it reports agree
// with the receipts. Confirming the first pending transaction finishes it (a
// consumable is consumed), leaves the others as they were, writes a file that
// a new service reads back to the same receipts, and a transaction counter
// whose next id no receipt uses.
void StoredReceipts(const std::string& text) {
  if (g_receiptsFolder.empty()) return;
  struct Clear {
    ~Clear() { ClearReceiptsFolder(); }
  } clear;
  kf::LocalPurchases first;
  const std::string path = first.receiptsPath();
  if (path.empty() || !kf::Files::WriteAll(path, text)) std::abort();
  first.Initialize();
  const std::vector<kf::LocalPurchases::Transaction> receipts = first.transactions();
  const std::optional<std::string> left = kf::Files::ReadAll(path);
  if (!left) {
    // Moved aside: kept whole beside the place it was read from.
    if (!receipts.empty()) std::abort();
    bool kept = false;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(g_receiptsFolder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      kept = kept || kf::Files::ReadAll(it->path().string()) == text;
    if (!kept) std::abort();
    return;
  }
  if (*left != text) std::abort();  // reading writes nothing
  std::set<std::string> ids;
  for (const auto& t : receipts)
    if (t.id.empty() || t.product.empty() || !ids.insert(t.id).second) std::abort();
  for (const kf::StoreProduct& p : first.Products()) {
    bool receipt = false, pending = false;
    for (const auto& t : receipts)
      if (t.product == p.id) {
        receipt = receipt || t.state != kf::LocalPurchases::TransactionState::Consumed;
        pending = pending || t.state == kf::LocalPurchases::TransactionState::Pending;
      }
    if (p.hasReceipt != receipt || p.pending != pending) std::abort();
  }
  auto pending = std::find_if(receipts.begin(), receipts.end(), [](const auto& t) {
    return t.state == kf::LocalPurchases::TransactionState::Pending;
  });
  if (pending == receipts.end()) return;
  if (!first.ConfirmPurchase(pending->id)) std::abort();
  std::vector<kf::LocalPurchases::Transaction> expected = receipts;
  auto& confirmed = expected[static_cast<std::size_t>(pending - receipts.begin())];
  bool consumable = false;
  for (const kf::StoreProduct& p : first.Products())
    consumable = consumable || (p.id == confirmed.product && p.kind == kf::ProductKind::Consumable);
  confirmed.state = consumable ? kf::LocalPurchases::TransactionState::Consumed
                               : kf::LocalPurchases::TransactionState::Finished;
  if (!SameReceipts(first.transactions(), expected)) std::abort();
  kf::LocalPurchases second;
  second.Initialize();
  if (!SameReceipts(second.transactions(), expected)) std::abort();
  const std::optional<std::string> written = kf::Files::ReadAll(path);
  std::string error;
  const auto record = written ? kf::ParseJson(*written, path, error, kf::JsonShape::Object) : std::nullopt;
  if (!record || !record->contains("nextTransaction") || !(*record)["nextTransaction"].is_number_integer()) std::abort();
  const std::string next = "TEST." + std::to_string((*record)["nextTransaction"].get<long long>());
  if (ids.count(next)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  // The inventory's hammer and the skin catalogue come from the shipped data.
  kf::AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
  auto catalogue = kf::AssetDatabase::Load<kf::SkinCatalogue>("SkinCatalogue");
  if (!catalogue || catalogue->characterSkins.empty() || catalogue->weaponSkins.empty()) {
    std::fprintf(stderr, "fuzz_stored_records: the shipped skin catalogue does not load\n");
    std::abort();
  }
  g_skins = new SkinWorld;
  g_skins->catalogue = std::make_unique<ShippedCatalogue>(std::move(catalogue));
  g_skins->services.AddService<ShippedCatalogue, kf::ISkinCatalog>(g_skins->catalogue.get());
  // The purchase service's catalogue is the shipped one too; its receipts go to a folder of their own.
  if (!kf::AssetDatabase::Load<kf::ProductCatalogue>("ProductCatalogue")) {
    std::fprintf(stderr, "fuzz_stored_records: the shipped product catalogue does not load\n");
    std::abort();
  }
  std::error_code ec;
  const std::filesystem::path shm("/dev/shm");
  const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
  g_receiptsFolder = (base / ("kf-fuzz-receipts-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(g_receiptsFolder, ec);
  if (ec || !kf::DataFolder::Init(g_receiptsFolder)) {
    std::fprintf(stderr, "fuzz_stored_records: cannot make the data folder %s\n", g_receiptsFolder.c_str());
    std::abort();
  }
  std::atexit([] {
    std::error_code e;
    std::filesystem::remove_all(g_receiptsFolder, e);
  });
  return 0;
}

// A translation table: read or refused whole, every phrase a text.
void TranslationTable(const std::string& text) {
  std::map<std::string, std::string> table;
  const bool read = kf::LocalLocale::ParseTable(text, "fuzz", table);
  if (!read && !table.empty()) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<SkinState>(text);
  RoundTrip<Purchases>(text);
  RoundTrip<kf::SkinsData>(text);
  RoundTrip<kf::WoodChestsLevelsData>(text);
  StoredInventory(text);
  SkinKeys(text);
  StoredPurchasedItems(text);
  StoredReceipts(text);
  TranslationTable(text);

  // A list of polymorphic boosters, as the inventory stores them.
  std::string error;
  const auto parsed = kf::ParseJson(text, "fuzz", error, kf::JsonShape::Any);
  if (!parsed) return 0;
  kf::PolymorphicRegistry<Booster> registry;
  registry.Register("Hammer", [] { return std::make_unique<Hammer>(); });
  registry.Register("MedKit", [] { return std::make_unique<Booster>(); });
  const kf::Json& list = parsed->is_object() && parsed->contains("Boosters") ? (*parsed)["Boosters"] : *parsed;
  if (!list.is_array()) return 0;
  for (const auto& item : list) {
    auto b = registry.Read(item, "ChildType",
                           [](Booster& r, const kf::Json& j, std::string& e) {
                             kf::ReadRecordLenient(&r, [](void* p, kf::FieldVisitor& v) { static_cast<Booster*>(p)->Describe(v); }, j, e);
                           },
                           error);
    (void)b;
  }
  return 0;
}
