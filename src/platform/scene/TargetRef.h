#pragma once
// A live handle to a component seen through one of its interfaces: it reads as
// gone once the component is destroyed, as Ref<T> does for the component itself.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

template <class I>
struct TargetRef {
  Ref<Object> object;
  I* target = nullptr;
  TargetRef() = default;
  TargetRef(Component& c, I* t) : object(Ref<Object>::From(c.handle(), &c)), target(t) {}
  I* get() const { return object.alive() ? target : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace kf
