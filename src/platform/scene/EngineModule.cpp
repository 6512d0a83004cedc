/*
 * Keeps the list of module factories that Register appends to and All copies out.
 */
#include "platform/scene/EngineModule.h"

namespace kf {
namespace {
std::vector<std::pair<std::string, ModuleRegistry::Factory>>& Factories() {
  // Built on first use, so static initialisers in other files can register safely.
  static std::vector<std::pair<std::string, ModuleRegistry::Factory>> f;
  return f;
}
}  // namespace

bool ModuleRegistry::Register(const std::string& name, Factory f) {
  Factories().emplace_back(name, std::move(f));
  return true;
}
std::vector<std::pair<std::string, ModuleRegistry::Factory>> ModuleRegistry::All() { return Factories(); }

}  // namespace kf
