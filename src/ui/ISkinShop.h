#pragma once
// The skin shop's preview and selection as other screens reach them when they
// unlock a skin (the store's skin items, the chest and new-skin screens): show
// the skin on the shop's 3D hero and select its cell.
//
// What must stay true: selecting a skin that no cell shows, or that is still
// locked, changes nothing.
namespace kf {

class CharacterSkin;
class WeaponSkin;

class ISkinShop {
 public:
  virtual void ApplyCharacterSkin(CharacterSkin* skin) = 0;
  virtual void SelectCharacterSkin(CharacterSkin* skin) = 0;
  virtual void ApplyWeaponSkin(WeaponSkin* skin) = 0;
  virtual void SelectWeaponSkin(WeaponSkin* skin) = 0;

 protected:
  ~ISkinShop() = default;
};

}  // namespace kf
