#pragma once
// The skin service the game uses: everything in Prefs, read on every call, so
// it may live as long as the application (the composition root owns one) and
// any number of copies agree.
//   "Skins"      owned names, each followed by "," (default: the catalogue's default skins)
//   "CurrChSkin" the selected hero skin (default: the first hero skin among the defaults)
//   "CurrWSkin"  the selected weapon skin (default: the first weapon skin among the defaults)
//
// What must stay true: a stored selection the catalogue no longer knows (a
// skin taken out of the catalogue, a hand-edited store) reads as the default
// and is logged once; nothing stored is rewritten or lost because of it.
#include <set>
#include <string>

#include "platform/scene/ServiceLocator.h"
#include "skins/ISkinService.h"

namespace kf {

class ISkinCatalog;

class PlayerSkinService final : public ISkinService {
 public:
  static constexpr const char* SkinsKey = "Skins";
  static constexpr const char* CurrentCharacterSkinKey = "CurrChSkin";
  static constexpr const char* CurrentWeaponSkinKey = "CurrWSkin";

  explicit PlayerSkinService(ServiceRef<ISkinCatalog> catalogue) : catalogue_(std::move(catalogue)) {}

  Event<WeaponSkin*>& OnCurrentWeaponSkinChanged() override { return onWeaponChanged_; }
  Event<CharacterSkin*>& OnCurrentCharacterSkinChanged() override { return onCharacterChanged_; }
  Event<Skin*>& OnSkinAdded() override { return onSkinAdded_; }

  CharacterSkin* CurrentCharacterSkin() const override;
  void SetCurrentCharacterSkin(CharacterSkin* skin) override;
  WeaponSkin* CurrentWeaponSkin() const override;
  void SetCurrentWeaponSkin(WeaponSkin* skin) override;

  int GetSkinsInProfileAmount() const override;
  bool IsSkinInProfile(const std::string& skin) const override;
  bool IsSkinInProfile(const Skin& skin) const override;
  void BuySkin(const std::string& skin) override { AddSkinInProfile(skin); }
  void RemoveSkin(const std::string& skin) override;
  std::vector<std::string> GetBoughtSkins() const override;
  void AddSkinInProfile(const std::string& skin) override;
  void AddSkinInProfile(const Skin& skin) override;
  std::string GetSkinsInProfileString() const override;
  void AddDefaultSkins() override;

 private:
  std::string DefaultSkinsText() const;
  CharacterSkin* DefaultCharacterSkin() const;
  WeaponSkin* DefaultWeaponSkin() const;
  void ReportUnknown(const char* key, const std::string& name) const;

  ServiceRef<ISkinCatalog> catalogue_;
  Event<WeaponSkin*> onWeaponChanged_;
  Event<CharacterSkin*> onCharacterChanged_;
  Event<Skin*> onSkinAdded_;
  mutable std::set<std::string> reported_;  // unknown stored names already logged
};

}  // namespace kf
