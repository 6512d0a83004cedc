#pragma once
// One booster of the inventory as the hero and the screens see it: its kind,
// its data record, whether it runs, and the three operations.
//
// What must stay true: a booster is used once. It is activated, runs (a timed
// one until Duration seconds of ticked time have passed), is deactivated and
// leaves the inventory; IsActivated is set only by the booster itself.
#include <string>

#include "economy/BoosterName.h"
#include "platform/events/Event.h"

namespace kf {

class BoosterData;
class IBoosterTarget;

class IBooster {
 public:
  virtual ~IBooster() = default;
  // The kind of the booster's class (not of its data record).
  virtual BoosterName Kind() const = 0;
  // "HammerBooster", "MedKitBooster" or "ShieldBooster".
  virtual const std::string& ChildType() const = 0;
  virtual const BoosterData* Data() const = 0;

  virtual bool IsActivated() const = 0;
  // Hammer and shield run for a while; the med kit acts at once.
  virtual bool IsTimed() const = 0;
  // A timed booster's ticked time is still below its Duration (false for a med kit).
  virtual bool IsWorking() const = 0;
  virtual float CurrentDuration() const = 0;
  virtual float Duration() const = 0;

  virtual void Activate(IBoosterTarget& target) = 0;
  virtual void Deactivate() = 0;
  virtual void Tick(float deltaTime) = 0;

  virtual Event<IBooster&>& OnActivated() = 0;
  virtual Event<IBooster&>& OnDeactivated() = 0;
};

}  // namespace kf
