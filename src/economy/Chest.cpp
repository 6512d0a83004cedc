/*
 * Holds one item for release. Put places it above the chest and marks the chest closed; Open
 * detaches and activates it, then announces it through OnOpened, once until the chest is closed
 * again. Opening does not clear the reference, so HasItem stays true until the item is destroyed.
 */
#include "economy/Chest.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"

namespace kf {

KF_REGISTER_COMPONENT(IronChest);

void Chest::Describe(FieldVisitor& f) { f("item", item); }

void Chest::Awake() {
  // A layout's item waits inside its chest like one put there at run time.
  if (ChestItem* i = item.get()) i->gameObject().SetActive(false);
}

ChestItem* Chest::Open() {
  if (isOpened_) return nullptr;
  // Set before OnOpened fires, so a handler that calls Open again gets null instead of a second
  // release.
  isOpened_ = true;
  ChestItem* released = item.get();
  if (!released) {
    OnOpened.Invoke(*this, nullptr);
    return nullptr;
  }
  released->transform().SetParent(nullptr);
  released->gameObject().SetActive(true);
  OnOpened.Invoke(*this, released);
  return released;
}

void Chest::Put(ChestItem* chestItem) {
  if (!chestItem) return;
  chestItem->transform().SetPosition(transform().position() + glm::vec3(0, ItemHeight, 0));
  item = Ref<ChestItem>(chestItem);
  isOpened_ = false;
}

void Chest::Put(const Template& itemTemplate) {
  // A template without a root falls back to the identity rotation (w = 1).
  const glm::quat rot = itemTemplate.root() ? itemTemplate.root()->transform().rotation() : glm::quat(1, 0, 0, 0);
  GameObject* go = Instantiate(itemTemplate, transform().position() + glm::vec3(0, ItemHeight, 0), rot);
  if (!go) return;
  ChestItem* held = go->GetComponent<ChestItem>();
  if (!held) {
    Log::Error("chest item template \"", itemTemplate.assetName(), "\" has no chest item on its root; not put");
    // The new object is discarded, and the chest keeps the item and state it had.
    Destroy(go);
    return;
  }
  go->SetActive(false);
  item = Ref<ChestItem>(held);
  isOpened_ = false;
}

void Chest::RemoveItem() {
  if (ChestItem* i = item.get(); i && i->scene()) Destroy(&i->gameObject());
}

}  // namespace kf
