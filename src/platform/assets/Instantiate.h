#pragma once
// Instantiate: clones a template's root (or a live object) with its subtree.
// References inside the clone point inside the clone. A parent puts the clone in
// the parent's scene; otherwise it goes to the running engine's active scene.
#include <type_traits>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace kf {

class Template;

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
  GameObject* go = Instantiate(component.gameObject(), parent);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace kf
