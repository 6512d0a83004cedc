#pragma once
// The registry through which the game's subsystems meet: each concern one
// subsystem offers to the others is an interface, and whoever implements it is
// registered here under that interface. There is one registry per running
// engine; the game's composition root fills it (see src/app/GameRoot.h), and a
// component reaches it through Component::Services().
//
//   services.AddService<LocalAds, IAdvertising>(&ads);   // an object the root owns
//   services.Offer<SkipLevelUI, IFailurePanel>();         // scene components, while they live
//   ServiceRef<IFailurePanel> panel = Services().Ref<IFailurePanel>();  // in a consumer's Awake
//   if (IFailurePanel* p = panel.get()) p->ShowPanel();
//
// A lookup for T matches a service registered as T itself or under T as one of
// the interfaces it was registered with. Errors are logged in the game's own
// Russian texts, never thrown.
//
// What must stay true: a ServiceRef never dangles. It reads as empty from the
// moment its provider is withdrawn (a scene component is withdrawn when it is
// destroyed), so a consumer may take its handles in Awake whatever the order in
// which objects wake, and may still hold them while the scene is torn down.
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace kf {

class Component;

namespace detail {
struct ServiceSlot {
  void* service = nullptr;        // the provider, cast to the slot's type
  const void* object = nullptr;   // the provider's identity (RemoveService compares it)
  bool pinned = false;            // set by Override: later registrations leave it alone
};
}  // namespace detail

// A live handle to whatever provides T now.
template <class T>
class ServiceRef {
 public:
  ServiceRef() = default;
  T* get() const { return slot_ ? static_cast<T*>(slot_->service) : nullptr; }
  T* operator->() const {
    assert(get() && "no service of this type is registered");
    return get();
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class ServiceLocator;
  explicit ServiceRef(std::shared_ptr<detail::ServiceSlot> slot) : slot_(std::move(slot)) {}
  std::shared_ptr<detail::ServiceSlot> slot_;
};

class ServiceLocator {
 public:
  ServiceLocator() = default;
  ~ServiceLocator();
  ServiceLocator(const ServiceLocator&) = delete;
  ServiceLocator& operator=(const ServiceLocator&) = delete;

  // Registers `service` as what it is (T) and under each of `Interfaces`. A second
  // service of the same type T, or a second provider of an interface, is refused
  // with the error "Сервис <name> уже задан!"; the first stays. The caller keeps ownership.
  template <class T, class... Interfaces>
  void AddService(T* service) {
    static_assert((std::is_base_of_v<Interfaces, T> && ...), "a service is registered under its own bases");
    if (!service) return;
    std::vector<Key> keys;
    keys.push_back({typeid(T), static_cast<void*>(service)});
    (keys.push_back({typeid(Interfaces), static_cast<void*>(static_cast<Interfaces*>(service))}), ...);
    Add(typeid(T), static_cast<const void*>(service), keys);
  }
  // Withdraws every registration of this object (nothing when it has none).
  void RemoveService(const void* object);

  // The service matching T, or null with the error "Сервис типа T не задан.".
  template <class T>
  T* GetService() const {
    T* s = FindService<T>();
    if (!s) LogMissing();
    return s;
  }
  // The service matching T, or null, quietly (for what is optional).
  template <class T>
  T* FindService() const {
    auto it = slots_.find(typeid(T));
    return it == slots_.end() ? nullptr : static_cast<T*>(it->second->service);
  }
  // A live handle to the provider of T, whether or not one is registered yet.
  template <class T>
  ServiceRef<T> Ref() {
    return ServiceRef<T>(Slot(typeid(T)));
  }

  // Scene components whose run-time type is Impl are registered as Impl and under
  // `Interfaces` once they have woken (Awake ran and did not destroy them), and are
  // withdrawn when they are destroyed.
  template <class Impl, class... Interfaces>
  void Offer() {
    static_assert(std::is_base_of_v<Component, Impl>, "only components are offered from scenes");
    offers_[typeid(Impl)] = [this](Component& c) { AddService<Impl, Interfaces...>(static_cast<Impl*>(&c)); };
  }

  // Pins T to `service` for the registry's life: later registrations of T are left
  // out, so a test replaces one collaborator without touching anything else.
  template <class T>
  void Override(T* service) {
    auto slot = Slot(typeid(T));
    slot->service = static_cast<void*>(service);
    slot->object = static_cast<const void*>(service);
    slot->pinned = true;
  }

  // The scene's hooks (Scene calls these).
  void ComponentWoke(Component& c);
  void ComponentDestroyed(Component& c);

  // How many objects are registered (diagnostics, tests).
  std::size_t Count() const { return entries_.size(); }
  // A type's short name, as the messages show it.
  static std::string TypeName(std::type_index t);

 private:
  struct Key {
    std::type_index type;
    void* service;
  };
  struct Entry {
    std::type_index type;   // the object's own registered type
    const void* object;
    std::vector<std::type_index> keys;
  };
  void Add(std::type_index type, const void* object, const std::vector<Key>& keys);
  std::shared_ptr<detail::ServiceSlot> Slot(std::type_index t);
  static void LogMissing();

  std::vector<Entry> entries_;
  std::unordered_map<std::type_index, std::shared_ptr<detail::ServiceSlot>> slots_;
  std::unordered_map<std::type_index, std::function<void(Component&)>> offers_;
};

}  // namespace kf
