#pragma once
#include <memory>
#include <string>

#include "platform/scene/Ref.h"

namespace kf {

// Base of scene objects and components: identity and the weak handle that Refs share.
class Object {
 public:
  Object() : handle_(std::make_shared<ObjectHandle>()) { handle_->target = this; }
  virtual ~Object() { handle_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
  // True once Destroy was requested for it (it goes at the end of the frame).
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class Scene;
  bool destroying_ = false;

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

template <class T>
Ref<T>::Ref(T* p) {
  if (p) {
    const Object* o = p;  // T must derive from Object; interfaces use Ref::From
    handle_ = o->handle();
    ptr_ = p;
  }
}

}  // namespace kf
