#pragma once
// The skin catalogue as the rest of the game reads it: the hero and weapon
// skins in shop order, the skins owned from the first launch, the authored
// sequence of skins the new-skin screen offers level by level, and the stored
// unlock state of each skin.
//
// What must stay true: a change to a skin's Available, Skipped or
// CurrentViewCount reaches the store only through AddOrUpdateSkinData, which
// writes it at once; a stored record whose name the catalogue does not know is
// kept and ignored.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace kf {

class Skin;
class CharacterSkin;
class WeaponSkin;
struct SkinOpenInfo;

class ISkinCatalog {
 public:
  virtual const std::vector<AssetRef<CharacterSkin>>& CharacterSkins() const = 0;
  virtual const std::vector<AssetRef<WeaponSkin>>& WeaponSkins() const = 0;
  // Owned from the first launch; the first hero and the first weapon skin among them are selected then.
  virtual const std::vector<AssetRef<Skin>>& DefaultSkins() const = 0;
  // The hero skins followed by the weapon skins.
  virtual const std::vector<Skin*>& Skins() const = 0;
  // The catalogue's skin of that name (exact comparison), or null.
  virtual Skin* FindSkin(const std::string& name) const = 0;

  // The offer sequence and the two stages at which levels without rows of their own offer a skin.
  virtual const std::vector<SkinOpenInfo>& SkinsOpenInfo() const = 0;
  virtual int SkinStage1() const = 0;
  virtual int SkinStage2() const = 0;
  // The skin offered at this stage of this level (the stage strip marks it), or null.
  virtual Skin* GetSkinForOpen(int level, int stage) const = 0;
  // The stage of the previous offer: where the progress bar starts.
  virtual int GetPrevSkinStage(int level, int stage) const = 0;
  // The next skin to offer from this stage on and the stage it is offered at, or null.
  virtual Skin* GetNextSkinForOpen(int level, int stage, int& skinStage) const = 0;

  // Copies the skin's Available, Skipped and CurrentViewCount into its stored record.
  virtual void AddOrUpdateSkinData(const Skin& skin) = 0;
  virtual void SaveSkinData() = 0;

 protected:
  ~ISkinCatalog() = default;
};

}  // namespace kf
