/*
 * Turns stored JSON text into an inventory, one element at a time. FromJson parses the text and
 * hands each list element to ReadBooster, which picks the booster class and has ReadData build the
 * matching record. Both helpers return null and put the reason in a string; FromJson then logs
 * that reason and keeps the element's JSON instead of dropping it. Only a failure of the whole
 * text or of the list makes FromJson return null.
 */
#include "economy/InventoryStore.h"

#include <cmath>

#include "economy/Inventory.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

namespace kf {

namespace {

// An integer member: a JSON integer, or a float without a fraction.
bool ReadInt(const Json& j, int& out) {
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double v = j.get<double>();
    // 2.0 is taken as 2 and 2.5 is refused. The range is tested before the cast, since converting
    // a double that does not fit an int is undefined.
    if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

// Builds the record named by "ChildType" and overwrites only the members present in the JSON. A
// member of the wrong type rejects the whole record, so no half-read one gets out.
std::shared_ptr<BoosterData> ReadData(const Json& d, std::string& why) {
  if (!d.is_object()) {
    why = "its \"Data\" is not an object";
    return nullptr;
  }
  const auto ct = d.find("ChildType");
  if (ct == d.end() || !ct->is_string()) {
    why = "its data has no \"ChildType\"";
    return nullptr;
  }
  const std::string type = ct->get<std::string>();
  std::shared_ptr<BoosterData> data;
  if (type == "HammerData") data = std::make_shared<HammerData>();
  else if (type == "MedKitData") data = std::make_shared<MedKitData>();
  else if (type == "ShieldData") data = std::make_shared<ShieldData>();
  else {
    why = std::string(Booster::UnknownTypeMessage) + " (data \"" + type + "\")";
    return nullptr;
  }
  if (const auto n = d.find("BoosterName"); n != d.end()) {
    int v = 0;
    // Checked before the cast below, so the enum gets no value outside 0 to 2.
    if (!ReadInt(*n, v) || v < 0 || v > 2) {
      why = "its data's \"BoosterName\" is not 0, 1 or 2";
      return nullptr;
    }
    data->BoosterName = static_cast<BoosterName>(v);
  }
  if (auto* c = dynamic_cast<ContinuousBoosterData*>(data.get())) {
    if (const auto du = d.find("Duration"); du != d.end()) {
      if (!du->is_number()) {
        why = "its data's \"Duration\" is not a number";
        return nullptr;
      }
      c->Duration = static_cast<float>(du->get<double>());
    }
  } else if (auto* m = dynamic_cast<MedKitData*>(data.get())) {
    // ReadInt writes Health only when it succeeds; an absent member leaves the constructed value.
    if (const auto h = d.find("Health"); h != d.end() && !ReadInt(*h, m->Health)) {
      why = "its data's \"Health\" is not a whole number";
      return nullptr;
    }
  }
  return data;
}

std::shared_ptr<Booster> ReadBooster(const Json& e, std::string& why) {
  if (!e.is_object()) {
    why = "it is not an object";
    return nullptr;
  }
  const auto ct = e.find("ChildType");
  if (ct == e.end() || !ct->is_string()) {
    why = "it has no \"ChildType\"";
    return nullptr;
  }
  const auto kind = Booster::GetNameByType(ct->get<std::string>());
  if (!kind) {
    why = std::string(Booster::UnknownTypeMessage) + " (booster \"" + ct->get<std::string>() + "\")";
    return nullptr;
  }
  const auto d = e.find("Data");
  if (d == e.end() || d->is_null()) {
    why = "it has no data";
    return nullptr;
  }
  auto data = ReadData(*d, why);
  if (!data) return nullptr;
  if (auto* hammer = dynamic_cast<HammerData*>(data.get())) {
    // The presentation is filled in before SetData hands the record to the booster. When the
    // resources have none, the hammer is still restored, so the player does not lose it.
    if (auto presentation = InventoryStore::HammerPresentation()) hammer->CopyPresentationFrom(*presentation);
    else Log::Error("no HammerData in the resources folder \"", InventoryStore::BoostersFolder,
                    "\": a restored hammer has no model");
  }
  auto booster = Booster::Create(*kind);
  // Both type names can be known and still not belong together, for example a MedKitBooster
  // holding HammerData; SetData refuses that pair.
  if (!booster->SetData(data)) {
    why = "its data \"" + data->ChildType + "\" is not a " + booster->ChildType() + "'s";
    return nullptr;
  }
  return booster;
}

}  // namespace

std::shared_ptr<HammerData> InventoryStore::HammerPresentation() {
  auto all = Resources::LoadAll<HammerData>(BoostersFolder);
  return all.empty() ? nullptr : all.front();
}

std::unique_ptr<IInventory> InventoryStore::MakeEmpty() const { return std::make_unique<Inventory>(); }

std::unique_ptr<IInventory> InventoryStore::FromJson(const std::string& json) const {
  std::string error;
  const auto parsed = ParseJson(json, "the stored inventory", error);
  if (!parsed) {
    Log::Error(error);
    return nullptr;
  }
  auto inventory = std::make_unique<Inventory>();
  const auto list = parsed->find("Boosters");
  // An absent or null list counts as an inventory without boosters: "{}" gives an empty one, not a
  // failure.
  if (list == parsed->end() || list->is_null()) return inventory;
  if (!list->is_array()) {
    Log::Error("the stored inventory's \"Boosters\" is not a list");
    return nullptr;
  }
  int index = 0;
  for (const Json& element : *list) {
    std::string why;
    if (auto booster = ReadBooster(element, why)) {
      // This raises Changed for each booster, but nobody can be listening yet, as the inventory is
      // still local.
      inventory->Add(std::move(booster));
    } else {
      Log::Error("the stored inventory's booster ", index, " cannot be read: ", why,
                 "; it is kept as it is and written back");
      inventory->KeepUnread(element.dump());
    }
    // Unreadable elements are counted too, so the logged number is the zero-based position in the
    // stored list.
    ++index;
  }
  return inventory;
}

}  // namespace kf
