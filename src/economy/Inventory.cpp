/*
 * Holds the boosters in insertion order and writes them out as stored JSON text. The list changes
 * only in Add and Remove, which raise Changed after the change; AddNew and TakeOne go through
 * them. Add refuses null, so the loops here use the elements unchecked. Stored elements that could
 * not be read sit in a second list, which ToJson appends after the boosters.
 */
#include "economy/Inventory.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace kf {

std::shared_ptr<IBooster> Inventory::BoosterAt(int index) const {
  if (index < 0 || index >= BoosterCount()) return nullptr;
  return boosters_[static_cast<std::size_t>(index)];
}

bool Inventory::Contains(const IBooster* booster) const {
  for (const auto& b : boosters_)
    if (b.get() == booster) return true;
  return false;
}

std::shared_ptr<IBooster> Inventory::AddNew(BoosterName kind, std::shared_ptr<const BoosterData> data) {
  auto booster = Booster::Create(kind);
  // SetData is where a record of the wrong class is refused; this happens before Add, so a failed
  // call leaves the list untouched and raises nothing.
  if (!booster || !booster->SetData(data)) {
    Log::Error("a ", Booster::ClassName(kind), " cannot take the data record \"",
               data ? data->assetName() : std::string("(none)"), "\"", data ? " (" + data->ChildType + ")" : "",
               "; no booster added");
    return nullptr;
  }
  Add(booster);
  return booster;
}

void Inventory::Add(std::shared_ptr<Booster> booster) {
  if (!booster) return;
  boosters_.push_back(std::move(booster));
  changed_.Invoke();
}

bool Inventory::Remove(const IBooster* booster) {
  for (auto it = boosters_.begin(); it != boosters_.end(); ++it)
    if (it->get() == booster) {
      // Alive until the listeners have seen the change.
      const auto keep = *it;
      // The iterator is dead after the erase and a listener may change the list again, so the loop
      // must not go on from here.
      boosters_.erase(it);
      changed_.Invoke();
      return true;
    }
  return false;
}

void Inventory::TickBooster(int index, float dt) {
  if (index < 0 || index >= BoosterCount()) return;
  // The copied pointer keeps the booster alive should its own tick lead to its removal from the
  // list.
  const auto booster = boosters_[static_cast<std::size_t>(index)];
  booster->Tick(dt);
}

void Inventory::DeactivateActiveBoosters() {
  // Each deactivation may take its booster out of the list: walk a copy.
  std::vector<std::shared_ptr<Booster>> active;
  for (const auto& b : boosters_)
    if (b->IsActivated()) active.push_back(b);
  // Asked again because an earlier deactivation in this loop may already have ended this one.
  for (const auto& b : active)
    if (b->IsActivated()) b->Deactivate();
}

int Inventory::Count(BoosterName name) const {
  int n = 0;
  for (const auto& b : boosters_) n += b->Kind() == name ? 1 : 0;
  return n;
}

std::shared_ptr<IBooster> Inventory::First(BoosterName name) const {
  for (const auto& b : boosters_)
    if (b->Kind() == name) return b;
  return nullptr;
}

bool Inventory::TakeOne(BoosterName name) {
  const auto b = First(name);
  return b && Remove(b.get());
}

std::string Inventory::FloatText(float value) {
  // JSON has no text for infinity or NaN, so such a value is written as zero.
  if (!std::isfinite(value)) return "0.0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  // 10 becomes "10.0" and 2.5 stays as it is; an exponent form such as "1e+20" already reads as a
  // float and gets no suffix.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

namespace {
std::string Quoted(const std::string& s) { return Json(s).dump(); }

std::string DataJson(const BoosterData& d) {
  std::string out = "{";
  if (const auto* c = dynamic_cast<const ContinuousBoosterData*>(&d)) out += "\"Duration\":" + Inventory::FloatText(c->Duration) + ",";
  else if (const auto* m = dynamic_cast<const MedKitData*>(&d)) out += "\"Health\":" + std::to_string(m->Health) + ",";
  out += "\"BoosterName\":" + std::to_string(static_cast<int>(d.BoosterName));
  out += ",\"ChildType\":" + Quoted(d.ChildType) + "}";
  return out;
}
}  // namespace

std::string Inventory::ToJson() const {
  std::string out = "{\"Boosters\":[";
  bool first = true;
  auto comma = [&] {
    if (!first) out += ",";
    first = false;
  };
  for (const auto& b : boosters_) {
    comma();
    out += "{\"Data\":";
    out += b->Data() ? DataJson(*b->Data()) : "null";
    out += ",\"ChildType\":" + Quoted(b->ChildType()) + "}";
  }
  // One comma helper serves both loops, so the separator is right even when either list is empty.
  // A stored A, unreadable, B comes back as A, B, unreadable.
  for (const auto& raw : unread_) {
    comma();
    out += raw;
  }
  out += "]}";
  return out;
}

}  // namespace kf
