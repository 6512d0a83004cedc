/*
 * Keeps the list behind the AddService and GetService templates and searches it in registration
 * order by type. Awake empties the list, so services have to be added after it has run.
 */
#include "core/ServiceLocator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(ServiceLocator);

ServiceLocator* ServiceLocator::Instance = nullptr;

void ServiceLocator::Awake() {
  SingletonOverwrite(Instance, this);
  _services.clear();
  // The store's purchaser and the font changer register here once those subsystems exist.
}

void ServiceLocator::OnDestroy() { SingletonClear(Instance, this); }

std::string ServiceLocator::TypeName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it fails
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && d ? d.get() : t.name();
  // The short name, as the game's messages show it.
  if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
  return n;
}

void ServiceLocator::AddEntry(const Entry& e) {
  // The first registration of a type stays, and a second one is dropped.
  for (auto& s : _services)
    if (s.type == e.type) {
      Log::Error("Сервис ", e.name, " уже задан!");
      return;
    }
  _services.push_back(e);
}

const ServiceLocator::Entry* ServiceLocator::Find(std::type_index t) const {
  // A base of void means none was declared, so it must not match. Of several services sharing a
  // base, the earliest added wins.
  for (auto& s : _services)
    if (s.type == t || (s.base == t && s.base != typeid(void))) return &s;
  Log::Error("Сервис типа T не задан.");
  return nullptr;
}

}  // namespace kf
