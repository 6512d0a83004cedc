/*
 * Reports a press of the purchase button to analytics with the level, stage and product. Awake
 * finds both button components on its own object and subscribes to the click; OnDestroy takes the
 * subscription back.
 */
#include "services/StorePurchaseRequestHandler.h"

#include "core/ILevelRun.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/services/PurchaseButton.h"
#include "platform/ui/Button.h"
#include "services/IAnalytics.h"

namespace kf {

KF_REGISTER_COMPONENT(StorePurchaseRequestHandler);

void StorePurchaseRequestHandler::Awake() {
  analytics_ = Services().Ref<IAnalytics>();
  run_ = Services().Ref<ILevelRun>();
  _iapButton = Ref<PurchaseButton>(gameObject().GetComponent<PurchaseButton>());
  _button = Ref<kf::Button>(gameObject().GetComponent<kf::Button>());
  if (_button) _button->onClick.Add(this, &StorePurchaseRequestHandler::OnClick_Btn);
}

void StorePurchaseRequestHandler::OnDestroy() {
  // Without this the button could call a destroyed handler.
  if (_button) _button->onClick.Remove(this, &StorePurchaseRequestHandler::OnClick_Btn);
}

void StorePurchaseRequestHandler::OnClick_Btn() {
  IAnalytics* a = analytics_.get();
  // Without analytics or a product to name there is nothing to report; a missing run is reported
  // as level 0, stage 0.
  if (!a || !_iapButton) return;
  ILevelRun* run = run_.get();
  a->ReportPaymentRequest(run ? run->LevelNumber() : 0, run ? run->StageIndex() : 0, _iapButton->productId);
}

}  // namespace kf
