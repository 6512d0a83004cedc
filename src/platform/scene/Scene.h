#pragma once
// A Scene owns its GameObjects (a flat list; the hierarchy is the transforms').
// Live scenes run the lifecycle; a prototype scene holds a loaded template's
// inert objects, from which Instantiate clones.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"

namespace kf {

// A per-scene service, such as the physics world.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
};

class SceneSet;
class ServiceLocator;

class Scene {
 public:
  // A live scene belongs to a set (the engine's); a prototype scene to none.
  explicit Scene(std::string name, bool live = true, SceneSet* set = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return live_; }
  int buildIndex = -1;
  SceneSet* set() const { return set_; }
  // The registry of the set this scene belongs to; null for a prototype scene.
  ServiceLocator* services() const;

  // A new, active root object with only a transform.
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  std::vector<GameObject*> rootObjects() const;
  // Creation order, without the destroyed ones.
  const std::vector<std::unique_ptr<GameObject>>& objects() const {
    CompactObjects();
    return objects_;
  }
  GameObject* Find(const std::string& path) const;  // "Root/Child/Grandchild"

  // Deferred destruction: the object goes at the end of the frame (or after
  // `delay` seconds of game time); its children go with it.
  void Destroy(GameObject* go, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  void DestroyImmediate(GameObject* go);
  // Runs the destroys that are due. Returns how many objects went.
  int FlushDestroys(double now);

  // Lifecycle passes (the engine calls these in its frame order).
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunApplicationQuit();
  void RunApplicationPause(bool paused);
  void RunApplicationFocus(bool focused);
  // Destroys everything with its OnDisable/OnDestroy (scene unload).
  void Clear();

  // Moves a root object (and its subtree) into another scene.
  void MoveRootTo(GameObject* go, Scene& target);

  template <class T>
  T* GetSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T, class... A>
  T* AddSystem(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    systems_[typeid(T)] = std::move(p);
    return raw;
  }
  template <class T>
  T& System() {
    if (auto* s = GetSystem<T>()) return *s;
    return *AddSystem<T>(*this);
  }

  // Engine internals used by GameObject/Component.
  void RegisterComponent(Component* c);
  void Activate(GameObject* go);  // Awake/OnEnable down the subtree where due
  void Deactivate(GameObject* go);
  std::size_t componentCount() const { return components_.size(); }

 private:
  friend class GameObject;
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void CompactComponents();
  void CompactObjects() const;
  // Takes a destroyed object or component out of the scene's lists in constant
  // time: its slot becomes a gap, closed by the next compaction. Tearing down
  // N objects must stay linear in N.
  void ForgetObject(GameObject* g);
  void ForgetComponent(Component* c);

  std::string name_;
  bool live_;
  SceneSet* set_ = nullptr;
  // Both lists may hold gaps (nulls) left by destroys until compacted.
  mutable std::vector<std::unique_ptr<GameObject>> objects_;
  mutable bool objectsDirty_ = false;
  std::vector<Component*> components_;  // creation order; nulls compacted at frame end
  bool componentsDirty_ = false;
  struct PendingDestroy {
    Ref<Object> target;
    bool isComponent;
    double due;
  };
  std::vector<PendingDestroy> pending_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
};

}  // namespace kf
