#pragma once
// The firing behaviour beside a weapon: one shot per attack, or a burst. The
// attack cycle waits while a shooter is still firing.
#include "platform/scene/GameObject.h"

namespace kf {

class Transform;
class Weapon;

class IShooter {
 public:
  virtual ~IShooter() = default;
  virtual Component& ShooterComponent() = 0;
  virtual kf::Weapon* Weapon() const = 0;
  virtual bool IsFiring() const = 0;
  // Every shot aims at where `target` is at the moment it is fired.
  virtual void Fire(Transform& target) = 0;
};

// The shooter on an object (the first of its components that is one), or null.
inline IShooter* ShooterOn(const GameObject& go) {
  for (auto& c : go.components())
    if (!c->IsDestroying())
      if (auto* s = dynamic_cast<IShooter*>(c.get())) return s;
  return nullptr;
}

}  // namespace kf
