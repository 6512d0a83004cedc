/*
 * Attaches components to an object and spreads layer and active-state changes through its
 * transform subtree. An object counts as active in the hierarchy when its own flag and its
 * parent's resulting flag are both set. A change first rewrites the flags and then hands the
 * object to a live scene, which runs the hooks that have come due.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace kf {

GameObject::~GameObject() {
  // Components go before the transform they sit on.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer must be in place before the scene is told, since Activate may run Awake
  // before this call returns.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (scene_) {
    scene_->RegisterComponent(raw);
    if (scene_->live()) scene_->Activate(this);
  }
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  for (auto& c : components_) c->OnLayerChanged();
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* t : transform_->children()) t->gameObject().SetLayerRecursively(layer);
}

void GameObject::UpdateActiveInHierarchy() {
  const bool parentActive = transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy_ : true;
  const bool now = activeSelf_ && parentActive;
  // An object switched on under an inactive parent stops here: now is false, as it was before, so
  // no hooks run.
  if (now == activeInHierarchy_) return;
  // Set the flags of the whole subtree first, so callbacks see a consistent hierarchy.
  struct Rec {
    static void Set(GameObject& g, bool parentActive) {
      g.activeInHierarchy_ = g.activeSelf_ && parentActive;
      for (Transform* t : g.transform_->children()) Set(t->gameObject(), g.activeInHierarchy_);
    }
  };
  Rec::Set(*this, parentActive);
  if (scene_ && scene_->live()) {
    if (now) scene_->Activate(this);
    else scene_->Deactivate(this);
  }
}

void GameObject::SetActiveSilently(bool active) {
  activeSelf_ = active;
  struct Rec {
    static void Set(GameObject& g, bool parentActive) {
      g.activeInHierarchy_ = g.activeSelf_ && parentActive;
      for (Transform* t : g.transform_->children()) Set(t->gameObject(), g.activeInHierarchy_);
    }
  };
  Rec::Set(*this, transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy_ : true);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

}  // namespace kf
