#pragma once
// A chest and the one item it holds. A wood chest in a stage opens when the
// hero breaks it; the iron chests of the chest screen open on a tap.
//
// What must stay true: an item put in a chest waits inactive 0.4 units above
// it until the chest opens; opening sets the held item free (detached and
// active) and announces it; a chest counts as empty once its item is destroyed.
#include "economy/ChestItem.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kf {

class Template;

class Chest : public Component {
 public:
  static constexpr float ItemHeight = 0.4f;

  // The held item; a stage layout may set it (the item then waits hidden).
  Ref<ChestItem> item;
  // Raised when the chest opens, with the item it released (null when it was empty).
  Event<Chest&, ChestItem*> OnOpened;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  // Opens the chest: the released item, or null.
  virtual ChestItem* Open();
  // A live item is moved into the chest; a template is instantiated there, inactive.
  virtual void Put(ChestItem* chestItem);
  void Put(const Template& itemTemplate);
  ChestItem* Item() const { return item.get(); }
  bool HasItem() const { return static_cast<bool>(item); }
  // Destroys the held item (the chest reads as empty once that takes effect, at the end of the frame).
  void RemoveItem();
  bool IsOpened() const { return isOpened_; }
  // Marks the chest closed again (the chest screen reuses its chests each time it shows).
  void SetClosed() { isOpened_ = false; }

 protected:
  bool isOpened_ = false;
};

// A chest of the chest screen: opened by a tap, reused each time the screen shows.
class IronChest final : public Chest {};

}  // namespace kf
