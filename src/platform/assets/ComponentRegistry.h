#pragma once
// Component types by name, so templates can name them. Register each in its .cpp:
//   KF_REGISTER_COMPONENT(Stage);
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"

namespace kf {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  static bool Register(const std::string& name, std::type_index type, Factory f);
  template <class T>
  static bool Register(const std::string& name) {
    return Register(name, typeid(T), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }
  static std::unique_ptr<Component> Create(const std::string& name);
  // A fresh instance of the same type as `c` (for cloning); null if unregistered.
  static std::unique_ptr<Component> CreateLike(const Component& c);
  static std::string NameOf(const Component& c);
  static bool Known(const std::string& name);
  static std::vector<std::string> Names();
};

#define KF_REGISTER_COMPONENT(T) \
  static const bool kf_component_registered_##T = ::kf::ComponentRegistry::Register<T>(#T)

}  // namespace kf
