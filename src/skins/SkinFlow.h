#pragma once
// The skins as the level flow asks after them (ISkins): where a skin is
// offered (the stage strip), the selected skins' ids (the level-start report),
// and the new-skin screen's flags that finishing a stage sets. It lives as long
// as the application and reaches the catalogue, the skin service and the
// current scene's new-skin screen through the registry.
#include "platform/scene/ServiceLocator.h"
#include "skins/ISkins.h"

namespace kf {

class ISkinCatalog;
class ISkinService;
class INewSkinScreen;

class SkinFlow final : public ISkins {
 public:
  // "sfos": written false when a stage or the level is completed; kept for stored-data compatibility.
  static constexpr const char* SkinForOpenShownKey = "sfos";

  explicit SkinFlow(ServiceLocator& services);

  bool SkinOfferedAt(int level, int stage) const override;
  int CurrentHeroSkinId() const override;
  int CurrentWeaponSkinId() const override;
  void SetNewSkinProgressFlags() override;
  void ResetSkinForOpenShown() override;

 private:
  ServiceRef<ISkinCatalog> catalogue_;
  ServiceRef<ISkinService> service_;
  ServiceRef<INewSkinScreen> screen_;
};

}  // namespace kf
