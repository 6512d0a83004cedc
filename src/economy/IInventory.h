#pragma once
// The hero's booster inventory as the hero, the flow and the screens drive it,
// and the store that reads and writes its stored JSON form.
//
// What must stay true: counts never go negative; an inventory that cannot be
// read is never replaced by an empty one in storage (the hero keeps it aside).
#include <memory>
#include <string>

#include "economy/BoosterName.h"

namespace kf {

class IInventory {
 public:
  virtual ~IInventory() = default;
  virtual int BoosterCount() const = 0;
  // Tick(dt) of booster i.
  virtual void TickBooster(int index, float dt) = 0;
  // Deactivates every activated booster (death, a finished stage).
  virtual void DeactivateActiveBoosters() = 0;
  // How many boosters of a kind are held.
  virtual int Count(BoosterName name) const = 0;
  // Removes one booster of a kind; false when there was none.
  virtual bool TakeOne(BoosterName name) = 0;
  // The stored form.
  virtual std::string ToJson() const = 0;
};

class IInventoryStore {
 public:
  // Reads the stored JSON form; null (and a logged reason) when it cannot.
  virtual std::unique_ptr<IInventory> FromJson(const std::string& json) const = 0;
  // A new inventory with an empty booster collection.
  virtual std::unique_ptr<IInventory> MakeEmpty() const = 0;

 protected:
  ~IInventoryStore() = default;
};

}  // namespace kf
