/*
 * Keeps one table from action names to functions and runs an authored action by looking up its
 * name, then its target, logging the first step that fails.
 */
#include "platform/ui/UiActions.h"

#include <map>

#include "platform/log/Log.h"

namespace kf {

namespace {
std::map<std::string, UiActions::Fn>& Table() {
  // Built on first use, so KF_REGISTER_UI_ACTION statics in other files can register whatever
  // order static initialisation takes.
  static std::map<std::string, UiActions::Fn> t;
  return t;
}
}  // namespace

bool UiActions::Register(const std::string& name, Fn fn) {
  Table()[name] = std::move(fn);
  return true;
}

bool UiActions::Known(const std::string& name) { return Table().count(name) != 0; }

bool UiActions::Invoke(const UiAction& a, const std::string& where) {
  auto it = Table().find(a.action);
  if (it == Table().end()) {
    Log::Error(where, ": unknown click action \"", a.action, "\"");
    return false;
  }
  GameObject* go = a.target.get();
  if (!go) {
    Log::Error(where, ": click action \"", a.action, "\" has no target (or it was destroyed)");
    return false;
  }
  // "MenuUI.Play" gives "MenuUI"; a name without a dot is kept whole.
  std::string cls = a.action.substr(0, a.action.find('.'));
  if (!it->second(*go)) {
    Log::Error(where, ": click action \"", a.action, "\": object \"", go->name, "\" has no ", cls);
    return false;
  }
  return true;
}

}  // namespace kf
