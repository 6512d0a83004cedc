/*
 * Keeps enabled lights in the order they were enabled, for Main to pick the last.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {
KF_REGISTER_COMPONENT(Light);

namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> l;
  return l;
}
void Remove(Light* l) { List().erase(std::remove(List().begin(), List().end(), l), List().end()); }
}  // namespace

void Light::Describe(FieldVisitor& f) {
  f("color", color);
  f("intensity", intensity);
}
void Light::OnEnable() {
  // Removing first avoids a duplicate entry and moves a re-enabled light to the back.
  Remove(this);
  List().push_back(this);
}
void Light::OnDisable() { Remove(this); }
// Otherwise Main could return a dangling pointer.
Light::~Light() { Remove(this); }
const Light* Light::Main() { return List().empty() ? nullptr : List().back(); }

}  // namespace kf
