#pragma once
// A wood chest of a stage as a stage's script sees it (the first-time
// tutorial): what it holds, emptying it, and its opening.
//
// What must stay true: Opened() is raised once, when the hero breaks the chest
// open, after the item it held (if any) has been released.
#include "economy/BoosterName.h"
#include "platform/events/Event.h"

namespace kf {

class IStageChest {
 public:
  virtual ~IStageChest() = default;
  virtual bool HoldsItem() const = 0;
  // True when it holds a booster of that kind.
  virtual bool HoldsBooster(BoosterName kind) const = 0;
  // The held item goes; the chest opens empty.
  virtual void EmptyChest() = 0;
  virtual bool ChestOpened() const = 0;
  virtual Event<>& Opened() = 0;
};

}  // namespace kf
