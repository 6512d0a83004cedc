#pragma once
// A skin: unlocked, owned and stored; with "apply_instantly" also worn by the
// hero, shown on the skin shop's preview, selected there and made current.
#include "platform/assets/Asset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "services/ShopItem.h"
#include "skins/Skin.h"

namespace kf {

class IHero;
class Image;
class ISkinCatalog;
class ISkinService;
class ISkinShop;

class SkinShopItem final : public ShopItem {
 public:
  AssetRef<kf::Skin> Skin;
  // The offer's picture of the skin: it follows the skin's Sprite (the game
  // draws the skins' portraits once per run, after the scene wakes).
  Ref<Image> Picture;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;
  bool CanBuy(std::string& why) const override;
  bool Buy(const ShopItemOptions& options) override;
  kf::Skin* OfferedSkin() const override { return Skin.get(); }

 private:
  ServiceRef<ISkinService> skins_;
  ServiceRef<ISkinCatalog> catalogue_;
  ServiceRef<IHero> hero_;
  ServiceRef<ISkinShop> shop_;
};

}  // namespace kf
