#pragma once
// Click actions authored in screen data. A behaviour registers its public
// no-argument methods under "Class.Method" once:
//
//   KF_REGISTER_UI_ACTION(MenuUI, Play);   // in MenuUI.cpp
//
// and a button in a template names them:
//
//   {"type": "Button", "onClick": [{"target": "Menu", "action": "MenuUI.Play"}]}
//
// The target is an object path inside the template; the action runs on the
// first component of that class on it. Authored actions run before the
// listeners added in code, and onClick.Clear() leaves them in place (they are
// part of the screen, not a subscription). An unknown action or a target
// without the class is logged with the names and skipped.
#include <functional>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {

struct UiAction {
  Ref<GameObject> target;
  std::string action;
  void Describe(FieldVisitor& f) {
    f("target", target);
    f("action", action);
  }
};

class UiActions {
 public:
  // False when the target lacks what the action needs.
  using Fn = std::function<bool(GameObject& target)>;
  static bool Register(const std::string& name, Fn fn);
  template <class T>
  static bool Register(const std::string& name, void (T::*method)()) {
    return Register(name, [method](GameObject& go) {
      T* c = go.GetComponent<T>();
      if (c) (c->*method)();
      return c != nullptr;
    });
  }
  static bool Known(const std::string& name);
  // Runs one authored action; false (logged) when it cannot.
  static bool Invoke(const UiAction& a, const std::string& where);
};

#define KF_REGISTER_UI_ACTION(T, M) \
  static const bool kf_ui_action_##T##_##M = ::kf::UiActions::Register<T>(#T "." #M, &T::M)

}  // namespace kf
