/*
 * Keeps two process-wide maps, one from name to type and factory, one from type to name. Register
 * fills both. CreateLike finds the instance's name by its type and then goes through Create, and
 * lookups that miss give null or an empty string.
 */
#include "platform/assets/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace kf {
namespace {
struct Entry {
  std::type_index type;
  ComponentRegistry::Factory factory;
};
// Built on first use, so a registration that runs during static initialization of another source
// file finds a ready map.
std::map<std::string, Entry>& ByName() {
  static std::map<std::string, Entry> m;
  return m;
}
std::unordered_map<std::type_index, std::string>& ByType() {
  static std::unordered_map<std::type_index, std::string> m;
  return m;
}
}  // namespace

// The result is constant: KF_REGISTER_COMPONENT needs a value to initialise its static with, and
// that initialisation makes the call.
bool ComponentRegistry::Register(const std::string& name, std::type_index type, Factory f) {
  ByName().insert_or_assign(name, Entry{type, f});
  ByType().insert_or_assign(type, name);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : it->second.factory();
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& c) {
  auto it = ByType().find(typeid(c));
  return it == ByType().end() ? nullptr : Create(it->second);
}

std::string ComponentRegistry::NameOf(const Component& c) {
  auto it = ByType().find(typeid(c));
  return it == ByType().end() ? std::string() : it->second;
}

bool ComponentRegistry::Known(const std::string& name) { return ByName().count(name) != 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, e] : ByName()) out.push_back(n);
  return out;
}

}  // namespace kf
