#pragma once
// A hero skin's cell of the skin shop (see SkinCellUI).
#include "platform/assets/Asset.h"
#include "skins/Skin.h"
#include "ui/SkinCellUI.h"

namespace kf {

class HeroSkinUI final : public SkinCellUI {
 public:
  AssetRef<kf::CharacterSkin> CharacterSkin;

  void Describe(FieldVisitor& f) override;
  Skin* CellSkin() const override { return CharacterSkin.get(); }
  bool IsWeaponCell() const override { return false; }
};

}  // namespace kf
