/*
 * Turns a name such as "Image.color.a" into a getter and setter pair. Resolve splits off the type,
 * finds the matching component on the object, then tries the registered table before the fields
 * listed by Describe. The returned functions hold a Ref to the component and test it on each call,
 * so once it is empty reads give 0 and writes do nothing.
 */
#include "platform/anim/PropertyBindings.h"

#include <map>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace kf {
namespace {

// A function-local static is built on first use, so Register can run during static initialisation
// of another source file.
std::map<std::pair<std::string, std::string>, std::pair<PropertyBindings::Getter, PropertyBindings::Setter>>& Table() {
  static std::map<std::pair<std::string, std::string>, std::pair<PropertyBindings::Getter, PropertyBindings::Setter>> t;
  return t;
}

// Catches the address and type of the first field with the wanted name while Describe walks the
// component.
class FieldFinder final : public FieldVisitor {
 public:
  explicit FieldFinder(std::string n) : name_(std::move(n)) {}
  void Visit(const char* name, void* value, const FieldType& type) override {
    if (!found && name_ == name) {
      found = value;
      foundType = &type;
    }
  }
  void* found = nullptr;
  const FieldType* foundType = nullptr;

 private:
  std::string name_;
};

int MemberIndex(const std::string& m) {
  if (m == "x" || m == "r") return 0;
  if (m == "y" || m == "g") return 1;
  if (m == "z" || m == "b") return 2;
  if (m == "w" || m == "a") return 3;
  return -1;
}

}  // namespace

// Registering the same pair again replaces the earlier entry. The constant result lets a call
// initialise a static variable.
bool PropertyBindings::Register(const std::string& type, const std::string& property, Getter get, Setter set) {
  Table()[{type, property}] = {get, set};
  return true;
}

std::optional<FloatProperty> PropertyBindings::Resolve(GameObject& go, const std::string& name, std::string& error) {
  // Splits at the first dot only: "Image.color.a" gives type "Image" and property "color.a". A
  // missing dot, or one at either end, is rejected.
  auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
    error = "property \"" + name + "\" is not \"Type.property\"";
    return std::nullopt;
  }
  const std::string type = name.substr(0, dot), prop = name.substr(dot + 1);
  Component* comp = nullptr;
  // The first live component of the type is bound; one already being destroyed is passed over.
  for (auto& c : go.components())
    if (!c->IsDestroying() && ComponentRegistry::NameOf(*c) == type) {
      comp = c.get();
      break;
    }
  if (!comp) {
    error = "object \"" + go.name + "\" has no " + type + " for property \"" + name + "\"";
    return std::nullopt;
  }
  Ref<Component> ref(comp);

  auto it = Table().find({type, prop});
  if (it != Table().end()) {
    // Named copies, not a structured binding: clang 14 (the fuzz build) cannot capture those.
    PropertyBindings::Getter get = it->second.first;
    PropertyBindings::Setter set = it->second.second;
    return FloatProperty{[ref, get]() { return ref ? get(*ref.get()) : 0.0f; },
                         [ref, set](float v) {
                           if (ref) set(*ref.get(), v);
                         }};
  }

  // An authored field, or one member of a vector field.
  std::string field = prop, member;
  // The second split turns "color.a" into field "color" and member "a".
  auto mdot = prop.find('.');
  if (mdot != std::string::npos) {
    field = prop.substr(0, mdot);
    member = prop.substr(mdot + 1);
  }
  FieldFinder finder(field);
  comp->Describe(finder);
  if (finder.found) {
    const FieldType* t = finder.foundType;
    // Field types are told apart by the address of their FieldType object. Other types get width
    // 0, which fails both cases below and ends in the error.
    int width = t == &FieldTypeOf<float>() ? 1
                : t == &FieldTypeOf<glm::vec2>() ? 2
                : t == &FieldTypeOf<glm::vec3>() ? 3
                : t == &FieldTypeOf<glm::vec4>() ? 4
                                                 : 0;
    int index = member.empty() ? 0 : MemberIndex(member);
    if (width == 1 && member.empty()) {
      float* p = static_cast<float*>(finder.found);
      return FloatProperty{[ref, p]() { return ref ? *p : 0.0f; },
                           [ref, p](float v) {
                             if (ref) *p = v;
                           }};
    }
    // A vector needs a member that fits its width: "w" is index 3, accepted for a vec4 but refused
    // for a vec3. Naming the whole vector is refused too.
    if (width > 1 && !member.empty() && index >= 0 && index < width) {
      // The pointer leads straight into the component, so writing through it runs no component
      // code.
      float* p = static_cast<float*>(finder.found) + index;  // glm vectors are packed floats
      return FloatProperty{[ref, p]() { return ref ? *p : 0.0f; },
                           [ref, p](float v) {
                             if (ref) *p = v;
                           }};
    }
    error = "property \"" + name + "\" is not a float (" + t->name + " field)";
    return std::nullopt;
  }
  error = type + " has no animatable property \"" + prop + "\"";
  return std::nullopt;
}

}  // namespace kf
