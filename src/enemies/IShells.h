#pragma once
// The stage's flying shells as the hero's shield meets them: where each one
// is and how it flies. The stage's ShellController provides the list while the
// stage lives.
//
// What must stay true: LiveShells holds only shells that still exist and are
// not being destroyed; turning a shell changes only its flight (its damage and
// what it can hit stay).
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

class IShell {
 public:
  virtual Component& ShellComponent() = 0;
  virtual glm::vec3 Position() const = 0;
  virtual glm::vec3 Velocity() const = 0;
  virtual void Turn(const glm::vec3& velocity) = 0;

 protected:
  ~IShell() = default;
};

class IShells {
 public:
  virtual std::vector<IShell*> LiveShells() const = 0;

 protected:
  ~IShells() = default;
};

}  // namespace kf
