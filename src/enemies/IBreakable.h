#pragma once
// What the hero's attack test breaks by flying into it (glass, doors, walls
// under the hammer, chests) and the point it needs a clear line to.
#include <glm/glm.hpp>

namespace kf {

class Component;

class IHaveCenter {
 public:
  virtual ~IHaveCenter() = default;
  virtual glm::vec3 GetCenter() const = 0;
};

class IBreakable {
 public:
  virtual ~IBreakable() = default;
  virtual Component& BreakableComponent() = 0;
  virtual bool IsBroken() const = 0;
  // Walls break only while the hammer booster is active.
  virtual bool IsBreakableWall() const { return false; }
  virtual void Break() = 0;
  // A wall's break with the hero's impulse and explosion radius.
  virtual void Break(const glm::vec3& from, float impulse, float radius) { Break(); }
  // What a broken wall left lying in the scene goes (a new try of the stage starts clean).
  virtual void ClearDebris() {}
};

}  // namespace kf
