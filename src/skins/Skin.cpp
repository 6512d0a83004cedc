/*
 * Ties the fields of the skin types to the names they carry in configuration assets; both derived
 * types pass the visitor to Skin::Describe first, so the shared fields are visited ahead of their
 * own.
 */
#include "skins/Skin.h"

#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_CONFIG(CharacterSkin);
KF_REGISTER_CONFIG(WeaponSkin);

void Skin::Describe(FieldVisitor& f) {
  f("Id", Id);
  f("Name", Name);
  f("SkinPrefab", SkinPrefab);
  f("Sprite", Sprite);
  f("Available", Available);
  f("Skipped", Skipped);
  f("ForAds", ForAds);
  f("ForInApps", ForInApps);
  f("NeedViewCount", NeedViewCount);
  f("CurrentViewCount", CurrentViewCount);
  f("ForCoins", ForCoins);
  f("Price", Price);
}

void CharacterSkin::Describe(FieldVisitor& f) {
  Skin::Describe(f);
  f("IconSprite", IconSprite);
}

void WeaponSkin::Describe(FieldVisitor& f) {
  Skin::Describe(f);
  f("VFXPrefab", VFXPrefab);
}

}  // namespace kf
