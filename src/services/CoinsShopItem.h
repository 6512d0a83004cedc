#pragma once
// Soft coins: Amount added to the profile. Its label shows Amount, or
// AmountTextFormat with "{Amount}" replaced by it.
#include <string>

#include "platform/scene/ServiceLocator.h"
#include "services/ShopItem.h"

namespace kf {

class ILevelRun;
class Text;

class CoinsShopItem final : public ShopItem {
 public:
  int Amount = 0;
  Ref<Text> AmountText;
  std::string AmountTextFormat;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  bool Buy(const ShopItemOptions& options) override;
  // The label's text for the settings.
  std::string LabelText() const;

 private:
  ServiceRef<ILevelRun> run_;
};

}  // namespace kf
