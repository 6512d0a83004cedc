/*
 * Connects a button to one product of the purchase service. Awake finds the service and subscribes
 * to the click, Update waits for the service to initialise and fills in the price once, and
 * OnClick passes the product to Purchase.
 */
#include "platform/services/PurchaseButton.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/services/PurchaseService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(PurchaseButton);

void PurchaseButton::Describe(FieldVisitor& f) {
  f("productId", productId);
  f("button", button);
  f("priceText", priceText);
}

void PurchaseButton::Awake() {
  service_ = Services().Ref<PurchaseService>();
  // An unset field falls back to the Button on the same object.
  if (!button) button = Ref<kf::Button>(gameObject().GetComponent<kf::Button>());
  if (button) button->onClick.Add(this, &PurchaseButton::OnClick);
}

void PurchaseButton::OnDestroy() {
  if (button) button->onClick.Remove(this, &PurchaseButton::OnClick);
}

void PurchaseButton::Update() {
  if (priced_) return;
  PurchaseService* s = service_.get();
  if (!s || !s->IsInitialized()) return;
  // Set before the search, so a product the store lacks is warned about once, not on every update.
  priced_ = true;
  for (const StoreProduct& p : s->Products())
    if (p.id == productId) {
      if (priceText) priceText->SetText(p.priceText);
      return;
    }
  Log::Warning("store: the purchase button \"", gameObject().name, "\" sells \"", productId,
               "\", which the store does not offer");
}

void PurchaseButton::OnClick() {
  // Raised first, so a request is heard even when the service is absent or refuses it.
  onPurchaseRequested(productId);
  if (PurchaseService* s = service_.get()) s->Purchase(productId);
  else Log::Error("store: no purchase service; \"", productId, "\" cannot be bought");
}

}  // namespace kf
