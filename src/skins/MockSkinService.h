#pragma once
// A skin service for screens and tools that only need a selection: the two
// selected skins held in memory (plain get and set: no announcement, nothing
// stored). Every other operation is not implemented: it logs an error and
// answers "nothing owned". The game itself never makes one.
#include "skins/ISkinService.h"

namespace kf {

class MockSkinService final : public ISkinService {
 public:
  Event<WeaponSkin*>& OnCurrentWeaponSkinChanged() override;
  Event<CharacterSkin*>& OnCurrentCharacterSkinChanged() override;
  Event<Skin*>& OnSkinAdded() override;

  CharacterSkin* CurrentCharacterSkin() const override { return character_; }
  void SetCurrentCharacterSkin(CharacterSkin* skin) override { character_ = skin; }
  WeaponSkin* CurrentWeaponSkin() const override { return weapon_; }
  void SetCurrentWeaponSkin(WeaponSkin* skin) override { weapon_ = skin; }

  int GetSkinsInProfileAmount() const override;
  bool IsSkinInProfile(const std::string& skin) const override;
  bool IsSkinInProfile(const Skin& skin) const override;
  void BuySkin(const std::string& skin) override;
  void RemoveSkin(const std::string& skin) override;
  std::vector<std::string> GetBoughtSkins() const override;
  void AddSkinInProfile(const std::string& skin) override;
  void AddSkinInProfile(const Skin& skin) override;
  std::string GetSkinsInProfileString() const override;
  void AddDefaultSkins() override;

 private:
  CharacterSkin* character_ = nullptr;
  WeaponSkin* weapon_ = nullptr;
  // What the event accessors hand out: never raised.
  Event<WeaponSkin*> weaponChanged_;
  Event<CharacterSkin*> characterChanged_;
  Event<Skin*> skinAdded_;
};

}  // namespace kf
