#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once
// its target is destroyed, which is what "if it still exists" means throughout
// the game. Code never keeps a raw pointer to another object across frames.
#include <cassert>
#include <cstddef>
#include <memory>

namespace kf {

class Object;

struct ObjectHandle {
  Object* target = nullptr;  // cleared when the object is destroyed
};

class RefBase {
 public:
  RefBase() = default;
  RefBase(std::shared_ptr<ObjectHandle> h, void* p) : handle_(std::move(h)), ptr_(p) {}
  bool alive() const { return handle_ && handle_->target != nullptr; }
  Object* object() const { return alive() ? handle_->target : nullptr; }
  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
  void* raw() const { return alive() ? ptr_ : nullptr; }
  // Points the handle at an object; `p` is the typed pointer the Ref yields.
  void Assign(std::shared_ptr<ObjectHandle> h, void* p) {
    handle_ = std::move(h);
    ptr_ = p;
  }
  void Reset() {
    handle_.reset();
    ptr_ = nullptr;
  }

 protected:
  std::shared_ptr<ObjectHandle> handle_;
  void* ptr_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T must derive from Object, or be an interface implemented by one: then use From.
  Ref(T* p);
  template <class U>
  Ref(const Ref<U>& o) requires std::is_convertible_v<U*, T*>
      : RefBase(o.handle(), static_cast<T*>(o.get())) {}
  static Ref From(const std::shared_ptr<ObjectHandle>& h, T* p) {
    Ref r;
    r.handle_ = h;
    r.ptr_ = p;
    return r;
  }

  T* get() const { return alive() ? static_cast<T*>(ptr_) : nullptr; }
  T* operator->() const {
    assert(alive() && "dereferenced an empty Ref");
    return static_cast<T*>(ptr_);
  }
  T& operator*() const {
    assert(alive() && "dereferenced an empty Ref");
    return *static_cast<T*>(ptr_);
  }
  explicit operator bool() const { return alive(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return !alive(); }
  bool operator==(const T* p) const { return get() == p; }
};

}  // namespace kf
