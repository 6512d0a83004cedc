#pragma once
// Reads the hero's stored inventory ("Inventory" in Prefs) and makes empty
// ones. An application-lifetime service of the composition root.
//
// Reading: members are matched by name (order free, unknown ones ignored,
// missing ones keep what construction gives); "ChildType" picks the booster and
// the data class, compared exactly. A restored hammer takes its presentation
// (model, effect, rotation, flight time) from the first HammerData of the
// resources folder "Boosters" and keeps its stored Duration.
//
// What must stay true: text that is not a stored inventory yields null (the
// hero keeps it aside, nothing is overwritten); an element that names no
// booster or data class, or whose values have the wrong type, yields no booster,
// is logged, and is kept to be written back, so the other boosters and that
// element both survive.
#include <memory>
#include <string>

#include "economy/IInventory.h"

namespace kf {

class HammerData;

class InventoryStore final : public IInventoryStore {
 public:
  static constexpr const char* BoostersFolder = "Boosters";

  std::unique_ptr<IInventory> FromJson(const std::string& json) const override;
  std::unique_ptr<IInventory> MakeEmpty() const override;

  // The first HammerData record of the "Boosters" folder, or null.
  static std::shared_ptr<HammerData> HammerPresentation();
};

}  // namespace kf
