#pragma once
// On a purchase button's object: reports the payment request to analytics
// when the button is pressed (the button itself opens the store's dialog).
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Button;
class IAnalytics;
class ILevelRun;
class PurchaseButton;

class StorePurchaseRequestHandler final : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnClick_Btn();

 private:
  Ref<PurchaseButton> _iapButton;
  Ref<kf::Button> _button;
  ServiceRef<IAnalytics> analytics_;
  ServiceRef<ILevelRun> run_;
};

}  // namespace kf
