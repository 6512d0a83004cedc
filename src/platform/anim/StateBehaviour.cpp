/*
 * Maps behaviour names to factory functions, so that text naming a behaviour can be turned into a
 * new instance; the registration macro fills the map during static initialization.
 */
#include "platform/anim/StateBehaviour.h"

#include <map>

#include "platform/log/Log.h"

namespace kf {
namespace {
std::map<std::string, StateBehaviourRegistry::Factory>& Table() {
  // Built on first use, so registrations from other source files work in whatever order their
  // statics are initialized.
  static std::map<std::string, StateBehaviourRegistry::Factory> t;
  return t;
}
}  // namespace

bool StateBehaviourRegistry::Register(const std::string& name, Factory f) {
  auto [it, added] = Table().emplace(name, f);
  if (!added) Log::Warning("state behaviour \"", name, "\" registered twice; the first is kept");
  return added;
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(const std::string& name) {
  auto it = Table().find(name);
  // An unknown name gives null without logging.
  return it == Table().end() ? nullptr : it->second();
}

bool StateBehaviourRegistry::Known(const std::string& name) { return Table().count(name) != 0; }

std::vector<std::string> StateBehaviourRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, f] : Table()) out.push_back(n);
  return out;
}

}  // namespace kf
