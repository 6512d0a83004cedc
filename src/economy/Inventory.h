#pragma once
// The hero's boosters: an ordered collection that announces every insertion
// and removal, the per-frame tick and the deactivation at a stage's end, and
// the stored JSON form, written exactly as the game has always stored it:
//   {"Boosters":[{"Data":{"Health":1,"BoosterName":1,"ChildType":"MedKitData"},"ChildType":"MedKitBooster"}]}
// (no indentation; a data object's own field first, then "BoosterName" and
// "ChildType"; a booster's "Data" then "ChildType"; Duration with a fraction).
//
// What must stay true: removal is by identity; counts are of exactly a kind's
// class; elements of a stored inventory that could not be read are never
// ticked, shown or used, but are kept and written back after the boosters.
#include <memory>
#include <string>
#include <vector>

#include "economy/Booster.h"
#include "economy/IInventory.h"

namespace kf {

class Inventory final : public IInventory {
 public:
  int BoosterCount() const override { return static_cast<int>(boosters_.size()); }
  std::shared_ptr<IBooster> BoosterAt(int index) const override;
  bool Contains(const IBooster* booster) const override;
  Event<>& Changed() override { return changed_; }

  std::shared_ptr<IBooster> AddNew(BoosterName kind, std::shared_ptr<const BoosterData> data) override;
  // Appends a booster made elsewhere (the stored form's reader).
  void Add(std::shared_ptr<Booster> booster);
  bool Remove(const IBooster* booster) override;
  void TickBooster(int index, float dt) override;
  void DeactivateActiveBoosters() override;
  int Count(BoosterName name) const override;
  std::shared_ptr<IBooster> First(BoosterName name) const override;
  bool TakeOne(BoosterName name) override;
  std::string ToJson() const override;

  // An element of the stored form that could not be read, as its compact JSON text.
  void KeepUnread(std::string elementJson) { unread_.push_back(std::move(elementJson)); }
  const std::vector<std::string>& Unread() const { return unread_; }

  // A number as the stored form writes a float: the shortest text that reads back
  // to the same float, with ".0" when it has no fraction (10.0, 0.1, 2.5).
  static std::string FloatText(float value);

 private:
  std::vector<std::shared_ptr<Booster>> boosters_;
  std::vector<std::string> unread_;
  Event<> changed_;
};

}  // namespace kf
