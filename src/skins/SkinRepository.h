#pragma once
// The skin catalogue: one repository for the whole run of the application (the
// first one created detaches itself and survives scene loads; the copy every
// level scene carries destroys its own object). It reads the authored catalogue
// (a SkinCatalogue configuration asset, so one list serves every scene), builds
// Skins (hero skins, then weapon skins), and restores each skin's unlock state
// from "skinsdata".
//
// Stored form: {"Skins":[{"Name":…,"Available":…,"Skipped":…,"AdsViewCount":…}]},
// compact, keys in that order; a record exists for every skin written through
// AddOrUpdateSkinData, in the order records were first added.
//
// What must stay true: an unlock, a skip or a watched advertisement recorded
// with AddOrUpdateSkinData is in the store at once (a forced stop never takes
// an advertisement's reward back); a stored text that cannot be read is kept
// under "skinsdataUnreadable", never overwritten by the next save.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "skins/ISkinCatalog.h"
#include "skins/Skin.h"

namespace kf {

// The authored catalogue (assets/config/skins/SkinCatalogue.json).
class SkinCatalogue final : public ConfigAsset {
 public:
  std::vector<AssetRef<CharacterSkin>> characterSkins;
  std::vector<AssetRef<WeaponSkin>> weaponSkins;
  std::vector<AssetRef<Skin>> defaultSkins;
  std::vector<SkinOpenInfo> SkinsOpenInfo;
  int SkinStage1 = 3;
  int SkinStage2 = 6;
  void Describe(FieldVisitor& f) override;
};

class SkinRepository final : public Component, public ISkinCatalog {
 public:
  static constexpr const char* SkinsDataKey = "skinsdata";
  static constexpr const char* UnreadableKey = "skinsdataUnreadable";
  static SkinRepository* Instance;

  // Scene values; when _catalogue is set, its lists replace them on creation.
  std::vector<AssetRef<CharacterSkin>> characterSkins;
  std::vector<AssetRef<WeaponSkin>> weaponSkins;
  std::vector<AssetRef<Skin>> defaultSkins;
  std::vector<SkinOpenInfo> skinsOpenInfo;
  int skinStage1 = 3;
  int skinStage2 = 6;
  AssetRef<SkinCatalogue> _catalogue;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // ISkinCatalog.
  const std::vector<AssetRef<CharacterSkin>>& CharacterSkins() const override { return characterSkins; }
  const std::vector<AssetRef<WeaponSkin>>& WeaponSkins() const override { return weaponSkins; }
  const std::vector<AssetRef<Skin>>& DefaultSkins() const override { return defaultSkins; }
  const std::vector<Skin*>& Skins() const override { return skins_; }
  Skin* FindSkin(const std::string& name) const override;
  const std::vector<SkinOpenInfo>& SkinsOpenInfo() const override { return skinsOpenInfo; }
  int SkinStage1() const override { return skinStage1; }
  int SkinStage2() const override { return skinStage2; }
  Skin* GetSkinForOpen(int level, int stage) const override;
  int GetPrevSkinStage(int level, int stage) const override;
  Skin* GetNextSkinForOpen(int level, int stage, int& skinStage) const override;
  void AddOrUpdateSkinData(const Skin& skin) override;
  void SaveSkinData() override;

  const SkinsData& skinsData() const { return skinsData_; }

 private:
  void LoadSkinData();
  // The first row's skin, from the start of the sequence, that is neither unlocked nor skipped.
  Skin* FirstOfferable(std::size_t from = 0) const;
  std::vector<Skin*> skins_;
  SkinsData skinsData_;
};

}  // namespace kf
