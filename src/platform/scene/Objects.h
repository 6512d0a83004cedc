#pragma once
// The scene-wide calls behaviours make: Destroy, find by type,
// DontDestroyOnLoad, and the three singleton patterns. (Instantiate clones
// templates and lives with them: platform/assets/Instantiate.h.)
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSet.h"

namespace kf {

void Destroy(GameObject* go, float delay = 0);
void Destroy(Component* c, float delay = 0);
inline void Destroy(const Ref<GameObject>& r, float delay = 0) {
  if (r) Destroy(r.get(), delay);
}

void DontDestroyOnLoad(GameObject* go);

// Every loaded scene, active first.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  SceneSet* set = SceneSet::Current();
  if (!set) return out;
  for (Scene* s : set->loaded())
    for (auto& go : s->objects()) {
      if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
      for (auto& c : go->components())
        if (!c->IsDestroying())
          if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  SceneSet* set = SceneSet::Current();
  if (!set) return nullptr;
  for (Scene* s : set->loaded())
    for (auto& go : s->objects()) {
      if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (auto* t = go->GetComponent<T>()) return t;
    }
  return nullptr;
}

// Singleton patterns; call from Awake, and SingletonClear from OnDestroy.
// 1. A new object overwrites the field.
template <class T>
void SingletonOverwrite(T*& field, T* self) {
  field = self;
}
// 2. The first keeps it; a later one destroys its own scene object. False for the later one.
template <class T>
bool SingletonKeepFirst(T*& field, T* self) {
  if (field && field != self) {
    Destroy(&self->gameObject());
    return false;
  }
  field = self;
  return true;
}
// 3. As 2, and the first is detached from its parent and kept across scene loads.
template <class T>
bool SingletonPersistent(T*& field, T* self) {
  if (!SingletonKeepFirst(field, self)) return false;
  self->transform().SetParent(nullptr);
  DontDestroyOnLoad(&self->gameObject());
  return true;
}
template <class T>
void SingletonClear(T*& field, T* self) {
  if (field == self) field = nullptr;
}

}  // namespace kf
