#pragma once
// A purchase button of the purchase service, bound to one product: a tap opens
// the service's purchase dialog for it, and its price label shows the store's
// localised price once the service has initialised. The game only listens to
// how a purchase ends (PurchaseListener); it never sells through the button.
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Button;
class PurchaseService;
class Text;

class PurchaseButton final : public Component {
 public:
  std::string productId;
  Ref<kf::Button> button;
  Ref<Text> priceText;

  // Raised on the tap, before the dialog opens (the game reports the request).
  Event<const std::string&> onPurchaseRequested;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnClick();

 private:
  ServiceRef<PurchaseService> service_;
  bool priced_ = false;
};

}  // namespace kf
