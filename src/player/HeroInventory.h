#pragma once
// The hero's booster inventory as the hero drives it. The booster subsystem
// implements IHeroInventory and fills InventoryLinks (reading and writing the
// stored JSON form with its converters); until it does, the hero keeps an
// empty inventory and stores nothing new.
#include <functional>
#include <memory>
#include <string>

namespace kf {

class Player;

class IHeroInventory {
 public:
  virtual ~IHeroInventory() = default;
  virtual int BoosterCount() const = 0;
  // Tick(dt) of booster i.
  virtual void TickBooster(int index, float dt) = 0;
  // Deactivates every activated booster (death).
  virtual void DeactivateActiveBoosters() = 0;
  virtual std::string ToJson() const = 0;
};

struct InventoryLinks {
  // Reads the stored JSON form; null (and a logged reason) when it cannot.
  static std::function<std::unique_ptr<IHeroInventory>(const std::string& json)> fromJson;
  // A new inventory with an empty booster collection.
  static std::function<std::unique_ptr<IHeroInventory>()> makeEmpty;
  // The first-time tutorial is still due (FTUE.NeedFTUE).
  static std::function<bool()> needFtue;
};

}  // namespace kf
