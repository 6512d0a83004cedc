/*
 * Grants a skin by marking it available, adding it to the profile and updating the catalogue, and
 * on request puts it on at once. Awake looks up the services; the skin and the skin service are
 * required, while the catalogue, hero and shop are used only when present.
 */
#include "services/SkinShopItem.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "player/IHero.h"
#include "skins/ISkinCatalog.h"
#include "skins/ISkinService.h"
#include "ui/ISkinShop.h"

namespace kf {

KF_REGISTER_COMPONENT(SkinShopItem);

void SkinShopItem::Describe(FieldVisitor& f) {
  ShopItem::Describe(f);
  f("Skin", Skin);
  f("Picture", Picture);
}

void SkinShopItem::LateUpdate() {
  // Assigns only when the sprites differ, so an unchanged picture is not written every frame.
  if (Picture && Skin && !(Picture->sprite == Skin->Sprite)) Picture->sprite = Skin->Sprite;
}

void SkinShopItem::Awake() {
  skins_ = Services().Ref<ISkinService>();
  catalogue_ = Services().Ref<ISkinCatalog>();
  hero_ = Services().Ref<IHero>();
  shop_ = Services().Ref<ISkinShop>();
}

bool SkinShopItem::CanBuy(std::string& why) const {
  if (!Skin) why = "\"" + Name + "\" names no skin";
  else if (!skins_) why = "there is no skin service to own \"" + Skin->Name + "\"";
  else return true;
  return false;
}

bool SkinShopItem::Buy(const ShopItemOptions& options) {
  std::string why;
  if (!CanBuy(why)) {
    Log::Error("store: ", why);
    return false;
  }
  kf::Skin* skin = Skin.get();
  ISkinService* skins = skins_.get();
  // Both flags are set before the skin is handed on, so the profile and the catalogue receive it
  // already unlocked.
  skin->Available = true;
  skin->Skipped = true;
  skins->AddSkinInProfile(*skin);
  if (ISkinCatalog* c = catalogue_.get()) c->AddOrUpdateSkinData(*skin);
  auto it = options.find(kApplyInstantly);
  // A missing option counts as false: the skin is owned but not put on.
  if (it == options.end() || !it->second) return true;
  IHero* hero = hero_.get();
  ISkinShop* shop = shop_.get();
  // The skin's class picks the branch. The skin becomes current even without a hero or shop; one
  // of neither class is only owned.
  if (auto* character = dynamic_cast<CharacterSkin*>(skin)) {
    if (hero) hero->ApplySkin(character);
    if (shop) {
      shop->ApplyCharacterSkin(character);
      shop->SelectCharacterSkin(character);
    }
    skins->SetCurrentCharacterSkin(character);
  } else if (auto* weapon = dynamic_cast<WeaponSkin*>(skin)) {
    if (hero) hero->ApplyWeaponSkin(weapon);
    if (shop) {
      shop->ApplyWeaponSkin(weapon);
      shop->SelectWeaponSkin(weapon);
    }
    skins->SetCurrentWeaponSkin(weapon);
  }
  return true;
}

}  // namespace kf
