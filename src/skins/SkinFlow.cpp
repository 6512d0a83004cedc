/*
 * Answers the level flow's questions by forwarding them to services fetched afresh through the
 * held references on each call. Each fetch is tested for null, so an absent service gives a
 * neutral result: no offer, id 0 or no action.
 */
#include "skins/SkinFlow.h"

#include "platform/storage/Prefs.h"
#include "skins/INewSkinScreen.h"
#include "skins/ISkinCatalog.h"
#include "skins/ISkinService.h"
#include "skins/Skin.h"

namespace kf {

SkinFlow::SkinFlow(ServiceLocator& services)
    : catalogue_(services.Ref<ISkinCatalog>()),
      service_(services.Ref<ISkinService>()),
      screen_(services.Ref<INewSkinScreen>()) {}

bool SkinFlow::SkinOfferedAt(int level, int stage) const {
  ISkinCatalog* c = catalogue_.get();
  return c && c->GetSkinForOpen(level, stage) != nullptr;
}

int SkinFlow::CurrentHeroSkinId() const {
  ISkinService* s = service_.get();
  const Skin* skin = s ? s->CurrentCharacterSkin() : nullptr;
  // 0 covers both no service and no selected skin; it is also the default of Skin::Id.
  return skin ? skin->Id : 0;
}

int SkinFlow::CurrentWeaponSkinId() const {
  ISkinService* s = service_.get();
  const Skin* skin = s ? s->CurrentWeaponSkin() : nullptr;
  return skin ? skin->Id : 0;
}

void SkinFlow::SetNewSkinProgressFlags() {
  if (INewSkinScreen* screen = screen_.get()) screen->ArmProgressAnimation();
}

void SkinFlow::ResetSkinForOpenShown() {
  Prefs::SetBool(SkinForOpenShownKey, false);
  Prefs::Save();
}

}  // namespace kf
