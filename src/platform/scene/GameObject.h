/*
 * Holds a scene object's name, layer, active flags and components, and answers typed queries over
 * its own components, its descendants or its ancestors. Queries match by dynamic_cast, so T may be
 * a base class or an interface that the component implements, and they pass over components
 * already marked as being destroyed. Returned pointers stay owned by the object. The hierarchy
 * walks need transform_, which is null until Scene::CreateObject links it.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace kf {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  int layer() const { return layer_; }
  // Takes effect on the object's colliders at once.
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Engine use (loading, cloning): sets the flag without running any hook.
  void SetActiveSilently(bool active);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    // The cast back to T holds because the overload returns the same pointer it was given.
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object has no active descendants, so the whole branch can be cut here.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    // Depth first: a match deep under the first child is returned before one directly on the
    // second child.
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    // The walk starts at this object itself and, unlike the child search, takes no account of
    // active flags.
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }
  void UpdateActiveInHierarchy();

  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // Lets Scene::ForgetObject find the slot without a search; compaction and moves to another scene
  // renumber it.
  std::size_t sceneIndex_ = 0;  // position in the scene's object list
};

}  // namespace kf
