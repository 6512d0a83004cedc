#pragma once
// Float properties of components that clips can animate ("Image.alpha",
// "CanvasGroup.alpha", "Image.color.a"). A name is "Type.property", Type being
// the component's registered name.
//
// Resolution order:
//  1. a property registered here with a getter and setter (use this when the
//     component must react to the change);
//  2. otherwise an authored float field of that name in the component's
//     Describe, or one member (.x .y .z .w, or .r .g .b .a) of a vector field.
// Either way no module needs to know about the animator to be animated.
#include <functional>
#include <optional>
#include <string>

namespace kf {

class Component;
class GameObject;

struct FloatProperty {
  std::function<float()> get;
  std::function<void(float)> set;
};

class PropertyBindings {
 public:
  using Getter = float (*)(Component&);
  using Setter = void (*)(Component&, float);
  // `type` is the component's registered name.
  static bool Register(const std::string& type, const std::string& property, Getter get, Setter set);
  // Binds "Type.property" on `go`; empty (and `error` says why) when no such property.
  static std::optional<FloatProperty> Resolve(GameObject& go, const std::string& name, std::string& error);
};

}  // namespace kf
