#include "platform/scene/Objects.h"

#include "platform/assets/Template.h"
#include "platform/log/Log.h"

namespace kf {
namespace {
Scene& TargetScene(Transform* parent) {
  if (parent && parent->gameObject().scene()) return *parent->gameObject().scene();
  return Engine::Get().scenes().active();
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

void Destroy(GameObject* go, float delay) {
  if (go && go->scene()) go->scene()->Destroy(go, delay);
}

void Destroy(Component* c, float delay) {
  if (c && c->scene()) c->scene()->Destroy(c, delay);
}

void DontDestroyOnLoad(GameObject* go) { Engine::Get().scenes().DontDestroyOnLoad(go); }

}  // namespace kf
