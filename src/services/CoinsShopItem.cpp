#include "services/CoinsShopItem.h"

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(CoinsShopItem);

void CoinsShopItem::Describe(FieldVisitor& f) {
  ShopItem::Describe(f);
  f("Amount", Amount);
  f("AmountText", AmountText);
  f("AmountTextFormat", AmountTextFormat);
}

std::string CoinsShopItem::LabelText() const {
  const std::string amount = std::to_string(Amount);
  if (AmountTextFormat.empty()) return amount;
  std::string s = AmountTextFormat;
  for (std::size_t at = s.find("{Amount}"); at != std::string::npos; at = s.find("{Amount}", at + amount.size()))
    s.replace(at, 8, amount);
  return s;
}

void CoinsShopItem::Awake() {
  run_ = Services().Ref<ILevelRun>();
  // The label always tells what the item gives.
  if (AmountText) AmountText->SetText(LabelText());
}

bool CoinsShopItem::Buy(const ShopItemOptions&) {
  ILevelRun* run = run_.get();
  // The profile keeps nothing of its own: without a run, a local one writes the same store.
  PlayerProfile local;
  PlayerProfile* profile = run && run->Profile() ? run->Profile() : &local;
  profile->SetSoftCoins(profile->SoftCoins() + Amount);
  return true;
}

}  // namespace kf
