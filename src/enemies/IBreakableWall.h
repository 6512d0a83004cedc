#pragma once
// A hammer wall as a stage's script sees it (the first-time tutorial): its
// break, heard by any number of listeners, and its silent removal.
//
// What must stay true: Broken() is raised once, after the wall is down, however
// it was broken; HideWall() removes it without raising Broken().
#include "platform/events/Event.h"

namespace kf {

class IBreakable;

class IBreakableWall {
 public:
  virtual ~IBreakableWall() = default;
  virtual bool WallBroken() const = 0;
  virtual Event<IBreakable&>& Broken() = 0;
  virtual void HideWall() = 0;
};

}  // namespace kf
