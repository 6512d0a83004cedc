/*
 * Registers the chest item components and names, for six of them, the single field a FieldVisitor
 * is shown.
 */
#include "economy/ChestItem.h"

#include "economy/Key.h"
#include "economy/Pickups.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_COMPONENT(ChestItem);
KF_REGISTER_COMPONENT(KeyChestItem);
KF_REGISTER_COMPONENT(CoinsChestItem);
KF_REGISTER_COMPONENT(HeartChestItem);
KF_REGISTER_COMPONENT(HammerChestItem);
KF_REGISTER_COMPONENT(MedKitChestItem);
KF_REGISTER_COMPONENT(ShieldChestItem);
KF_REGISTER_COMPONENT(CoinChestItem);
KF_REGISTER_COMPONENT(SkinChestItem);

// Each of these overrides visits its own field and calls no base Describe. The quoted name is what
// the visitor receives, so renaming the member alone changes nothing for it.
void KeyChestItem::Describe(FieldVisitor& f) { f("Key", Key); }
void CoinsChestItem::Describe(FieldVisitor& f) { f("CoinsPickup", CoinsPickup); }
void HeartChestItem::Describe(FieldVisitor& f) { f("HeartPickup", HeartPickup); }
void HammerChestItem::Describe(FieldVisitor& f) { f("HammerPickup", HammerPickup); }
void MedKitChestItem::Describe(FieldVisitor& f) { f("MedKitPickup", MedKitPickup); }
void ShieldChestItem::Describe(FieldVisitor& f) { f("ShieldPickup", ShieldPickup); }

}  // namespace kf
