#pragma once
// A weapon skin's cell of the skin shop (see SkinCellUI). Its selection shows
// only while its skin exists and is unlocked.
#include "platform/assets/Asset.h"
#include "skins/Skin.h"
#include "ui/SkinCellUI.h"

namespace kf {

class WeaponSkinUI final : public SkinCellUI {
 public:
  AssetRef<kf::WeaponSkin> WeaponSkin;
  // Scene settings the game does not use.
  Color selectedBorderColor{1, 1, 1, 1};
  Color borderColor{1, 1, 1, 1};

  void Describe(FieldVisitor& f) override;
  Skin* CellSkin() const override { return WeaponSkin.get(); }
  bool IsWeaponCell() const override { return true; }
  void SetSelected(bool selected) override;
};

}  // namespace kf
