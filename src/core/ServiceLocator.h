#pragma once
// A registry of service objects looked up by type. A service matches a lookup
// for T when its own type is T or its declared direct base is T. Errors are
// logged (in the game's Russian texts), never thrown.
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"

namespace kf {

class ServiceLocator final : public Component {
 public:
  static ServiceLocator* Instance;

  void Awake() override;
  void OnDestroy() override;

  // Registers `service`; Base names its direct base type (void: none). The caller keeps ownership.
  template <class T, class Base = void>
  void AddService(T* service) {
    Entry e{typeid(T), typeid(Base), service, nullptr, TypeName(typeid(T))};
    if constexpr (!std::is_void_v<Base>) e.asBase = static_cast<Base*>(service);
    AddEntry(e);
  }
  template <class T>
  T* GetService() const {
    const Entry* e = Find(typeid(T));
    if (!e) return nullptr;
    return static_cast<T*>(e->type == typeid(T) ? e->asType : e->asBase);
  }
  std::size_t Count() const { return _services.size(); }

  static std::string TypeName(const std::type_info& t);

 private:
  struct Entry {
    std::type_index type;
    std::type_index base;
    void* asType;
    void* asBase;
    std::string name;
  };
  void AddEntry(const Entry& e);
  const Entry* Find(std::type_index t) const;
  std::vector<Entry> _services;
};

}  // namespace kf
