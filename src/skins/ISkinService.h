#pragma once
// Which skins the player owns and which hero skin and weapon skin are
// selected, with the announcements of changes. The hero, the screens, the
// store and the shop reach it through the registry.
//
// What must stay true: every change is stored and flushed at once; setting the
// skin already selected, or adding a skin already owned, changes nothing and
// announces nothing; a listener removes itself before it is destroyed (the
// service lives as long as the application).
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace kf {

class Skin;
class CharacterSkin;
class WeaponSkin;

class ISkinService {
 public:
  virtual Event<WeaponSkin*>& OnCurrentWeaponSkinChanged() = 0;
  virtual Event<CharacterSkin*>& OnCurrentCharacterSkinChanged() = 0;
  virtual Event<Skin*>& OnSkinAdded() = 0;

  // The selected skins; null only when the catalogue has no skin of that kind.
  virtual CharacterSkin* CurrentCharacterSkin() const = 0;
  virtual void SetCurrentCharacterSkin(CharacterSkin* skin) = 0;
  virtual WeaponSkin* CurrentWeaponSkin() const = 0;
  virtual void SetCurrentWeaponSkin(WeaponSkin* skin) = 0;

  virtual int GetSkinsInProfileAmount() const = 0;
  virtual bool IsSkinInProfile(const std::string& skin) const = 0;
  virtual bool IsSkinInProfile(const Skin& skin) const = 0;
  virtual void BuySkin(const std::string& skin) = 0;
  virtual void RemoveSkin(const std::string& skin) = 0;
  virtual std::vector<std::string> GetBoughtSkins() const = 0;
  virtual void AddSkinInProfile(const std::string& skin) = 0;
  virtual void AddSkinInProfile(const Skin& skin) = 0;
  virtual std::string GetSkinsInProfileString() const = 0;

  // The catalogue's default skins become owned where they are not yet (a
  // default added to the catalogue later joins a stored list). The game
  // handler calls it before its first frame, once the catalogue is loaded.
  virtual void AddDefaultSkins() = 0;

 protected:
  ~ISkinService() = default;
};

}  // namespace kf
