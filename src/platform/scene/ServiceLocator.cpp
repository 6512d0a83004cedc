/*
 * Joins providers and consumers through one shared slot per type: Add fills slots, RemoveService
 * empties them, and a ServiceRef sees both because it shares the slot. Scene components come in
 * through ComponentWoke, which runs the offer stored for their type, and go out through
 * ComponentDestroyed.
 */
#include "platform/scene/ServiceLocator.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace kf {

ServiceLocator::~ServiceLocator() {
  // Handles held elsewhere outlive the registry: they must read as empty now.
  for (auto& [type, slot] : slots_) {
    slot->service = nullptr;
    slot->object = nullptr;
  }
}

std::string ServiceLocator::TypeName(std::type_index t) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && d ? d.get() : t.name();
  // The short name, as the game's messages show it.
  if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
  return n;
}

void ServiceLocator::LogMissing() { Log::Error("Сервис типа T не задан."); }

std::shared_ptr<detail::ServiceSlot> ServiceLocator::Slot(std::type_index t) {
  // Made on first request and then kept, so a handle taken before its provider registers fills in
  // later. Replacing a slot would cut off the handles that share it.
  auto& s = slots_[t];
  if (!s) s = std::make_shared<detail::ServiceSlot>();
  return s;
}

void ServiceLocator::Add(std::type_index type, const void* object, const std::vector<Key>& keys) {
  for (auto& e : entries_)
    if (e.type == type) {
      Log::Error("Сервис ", TypeName(type), " уже задан!");
      return;
    }
  Entry entry{type, object, {}};
  for (auto& k : keys) {
    auto slot = Slot(k.type);
    if (slot->pinned) continue;  // a stand-in holds this one
    // Compares identity, not the cast pointer, so one object may fill the same slot twice, as when
    // T is also listed among its interfaces.
    if (slot->service && slot->object != object) {
      Log::Error("Сервис ", TypeName(k.type), " уже задан!");
      continue;
    }
    slot->service = k.service;
    slot->object = object;
    entry.keys.push_back(k.type);
  }
  entries_.push_back(std::move(entry));
}

void ServiceLocator::RemoveService(const void* object) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.object == object; });
  if (it == entries_.end()) return;
  for (auto& k : it->keys) {
    auto s = slots_.find(k);
    // Empties a slot only if this object still fills it; a pinned slot keeps its service.
    if (s != slots_.end() && s->second->object == object && !s->second->pinned) {
      s->second->service = nullptr;
      s->second->object = nullptr;
    }
  }
  entries_.erase(it);
}

void ServiceLocator::ComponentWoke(Component& c) {
  // typeid gives the run-time type, so a class derived from an offered one does not match.
  auto it = offers_.find(typeid(c));
  if (it != offers_.end()) it->second(c);
}

void ServiceLocator::ComponentDestroyed(Component& c) {
  if (offers_.find(typeid(c)) != offers_.end()) RemoveService(&c);
}

}  // namespace kf
