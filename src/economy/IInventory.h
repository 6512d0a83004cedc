#pragma once
// The hero's booster inventory as the hero, the flow and the screens drive it,
// and the store that reads and writes its stored JSON form.
//
// What must stay true: counts never go negative; removing a booster takes out
// that very object; every insertion and removal raises Changed; an inventory
// that cannot be read is never replaced by an empty one in storage (the hero
// keeps it aside), and elements it cannot read are kept and written back.
#include <memory>
#include <string>

#include "economy/BoosterName.h"
#include "platform/events/Event.h"

namespace kf {

class BoosterData;
class IBooster;

class IInventory {
 public:
  virtual ~IInventory() = default;
  // The boosters, in order.
  virtual int BoosterCount() const = 0;
  virtual std::shared_ptr<IBooster> BoosterAt(int index) const = 0;
  virtual bool Contains(const IBooster* booster) const = 0;
  // After every insertion and removal.
  virtual Event<>& Changed() = 0;

  // A new booster of a kind with its data record, appended; null (logged) when
  // the record is not of that kind's data class.
  virtual std::shared_ptr<IBooster> AddNew(BoosterName kind, std::shared_ptr<const BoosterData> data) = 0;
  // Takes out that very booster; false when it is not held.
  virtual bool Remove(const IBooster* booster) = 0;
  // Tick(dt) of booster i.
  virtual void TickBooster(int index, float dt) = 0;
  // Deactivates every activated booster (death, a finished stage).
  virtual void DeactivateActiveBoosters() = 0;
  // How many boosters of exactly a kind's class are held.
  virtual int Count(BoosterName name) const = 0;
  // The first booster of exactly a kind's class, or null.
  virtual std::shared_ptr<IBooster> First(BoosterName name) const = 0;
  // Removes the first booster of a kind without using it; false when there was none.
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
