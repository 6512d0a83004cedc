/*
 * Picks the scene for a clone and leaves the copying to CloneTree. The overloads differ in their
 * source, a template's root or a live object, and in whether they pass a position and rotation. A
 * template without a root is logged and gives null.
 */
#include "platform/assets/Instantiate.h"

#include <stdexcept>

#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneSet.h"

namespace kf {
namespace {
// A parent that is in no scene is treated like no parent: the active scene is used, and without a
// current SceneSet this throws.
Scene& TargetScene(Transform* parent) {
  if (parent && parent->gameObject().scene()) return *parent->gameObject().scene();
  SceneSet* set = SceneSet::Current();
  if (!set) throw std::logic_error("Instantiate with no parent needs a running engine");
  return set->active();
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
  GameObject* root = t.root();
  if (!root) {
    Log::Error("template \"", t.assetName(), "\" has no objects");
    return nullptr;
  }
  return CloneTree(*root, TargetScene(parent), parent, true);
}

GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  GameObject* root = t.root();
  if (!root) {
    Log::Error("template \"", t.assetName(), "\" has no objects");
    return nullptr;
  }
  return CloneTree(*root, TargetScene(parent), parent, true, &position, &rotation);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return CloneTree(original, TargetScene(parent), parent, true);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  return CloneTree(original, TargetScene(parent), parent, true, &position, &rotation);
}

}  // namespace kf
