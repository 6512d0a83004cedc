/*
 * Registers the three booster records as configuration types and names their fields for a
 * FieldVisitor, the hammer's record passing on the shared Duration first.
 */
#include "economy/BoosterData.h"

#include "platform/assets/Template.h"

namespace kf {

KF_REGISTER_CONFIG(HammerData);
KF_REGISTER_CONFIG(MedKitData);
KF_REGISTER_CONFIG(ShieldData);

void ContinuousBoosterData::Describe(FieldVisitor& f) { f("Duration", Duration); }

void HammerData::Describe(FieldVisitor& f) {
  ContinuousBoosterData::Describe(f);
  f("WeaponSkin", WeaponSkin);
  f("AppearanceVfx", AppearanceVfx);
  f("Rotation", Rotation);
  f("AnimTime", AnimTime);
}

// Duration is left alone: the record keeps its own effect length.
void HammerData::CopyPresentationFrom(const HammerData& other) {
  WeaponSkin = other.WeaponSkin;
  AppearanceVfx = other.AppearanceVfx;
  Rotation = other.Rotation;
  AnimTime = other.AnimTime;
}

void MedKitData::Describe(FieldVisitor& f) { f("Health", Health); }

}  // namespace kf
