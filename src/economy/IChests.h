#pragma once
// The wood chests of the live stage as the hero's attack test sees them.
#include <vector>

namespace kf {

class Component;

class IHeroChest {
 public:
  virtual ~IHeroChest() = default;
  virtual Component& ChestComponent() = 0;
  virtual bool IsOpened() const = 0;
  virtual bool IsBreakable() const = 0;
  virtual bool IsBroken() const = 0;
  virtual void Break() = 0;
};

class IChests {
 public:
  // The live stage's chests that are not opened.
  virtual std::vector<IHeroChest*> ClosedChests() const = 0;

 protected:
  ~IChests() = default;
};

}  // namespace kf
