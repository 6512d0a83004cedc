#pragma once
// The skin records every subsystem that shows, sells or wears skins shares:
// the authored skins (configuration assets under assets/config/skins), the
// authored rows of the new-skin offer sequence, and the stored form of each
// skin's unlock state ("skinsdata").
//
// A skin object is shared by everyone who loads it by name, and its
// Available, Skipped and CurrentViewCount change during the run: what must
// stay true is that only SkinRepository::AddOrUpdateSkinData carries such a
// change into the store.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/ui/Sprite.h"

namespace kf {

class Skin : public ConfigAsset {
 public:
  int Id = 0;               // reported with analytics (level start, skin rewards)
  std::string Name;         // the key of the skin in every stored list; never contains ","
  // The model: a hero skin's first SkinnedMeshRenderer is put on the hero's
  // body; a weapon skin's template is placed in the hero's hand.
  AssetRef<Template> SkinPrefab;
  // The picture the screens show. Authored as a plain fallback; the game's own
  // portrait of the model replaces it when the game can draw one.
  SpriteRef Sprite;
  bool Available = false;   // unlocked (stored)
  bool Skipped = false;     // no longer offered as the next new skin (stored)
  bool ForAds = false;      // unlocked by watching rewarded advertisements
  bool ForInApps = false;   // sold through the store
  int NeedViewCount = 0;    // advertisements needed to unlock
  int CurrentViewCount = 0; // advertisements watched so far (stored)
  bool ForCoins = false;
  int Price = 0;            // soft coins

  void Describe(FieldVisitor& f) override;
  virtual bool IsWeapon() const { return false; }
};

class CharacterSkin final : public Skin {
 public:
  SpriteRef IconSprite;  // the HUD's portrait beside the health bar
  void Describe(FieldVisitor& f) override;
};

class WeaponSkin final : public Skin {
 public:
  AssetRef<Template> VFXPrefab;  // the swing effect that follows the blade
  void Describe(FieldVisitor& f) override;
  bool IsWeapon() const override { return true; }
};

// One authored row of the offer sequence: at this level and stage the new-skin
// screen offers this skin.
struct SkinOpenInfo {
  int Level = 0;
  int Stage = 0;
  AssetRef<kf::Skin> Skin;
  void Describe(FieldVisitor& f) {
    f("Level", Level);
    f("Stage", Stage);
    f("Skin", Skin);
  }
};

// The stored state of one skin, and the whole "skinsdata" record.
struct SkinData {
  std::string Name;
  bool Available = false;
  bool Skipped = false;
  int AdsViewCount = 0;
  void Describe(FieldVisitor& f) {
    f("Name", Name);
    f("Available", Available);
    f("Skipped", Skipped);
    f("AdsViewCount", AdsViewCount);
  }
};

struct SkinsData {
  std::vector<SkinData> Skins;
  void Describe(FieldVisitor& f) { f("Skins", Skins); }
};

}  // namespace kf
