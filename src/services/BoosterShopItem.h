#pragma once
// Boosters: Amount new boosters of one kind, each with BoosterData, into the
// hero's inventory, which is stored at once. Without a hero in the scene the
// stored inventory itself is read, extended and written back.
#include "economy/BoosterData.h"
#include "economy/BoosterName.h"
#include "platform/assets/Asset.h"
#include "platform/scene/ServiceLocator.h"
#include "services/ShopItem.h"

namespace kf {

class IHero;
class IInventoryStore;
class Text;

class BoosterShopItem final : public ShopItem {
 public:
  static constexpr const char* UnknownKindError = "Невозможно получить тип.";

  kf::BoosterName BoosterName = kf::BoosterName::Hammer;
  AssetRef<kf::BoosterData> BoosterData;
  int Amount = 0;
  Ref<Text> AmountText;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  bool CanBuy(std::string& why) const override;
  bool Buy(const ShopItemOptions& options) override;

 private:
  ServiceRef<IHero> hero_;
  ServiceRef<IInventoryStore> store_;
};

}  // namespace kf
