/*
 * Shows a product's title and price and gives its host one answer. Begin sets the host; Confirm,
 * Cancel or OnDestroy then reports to it, whichever comes first. Each takes host_ away before
 * calling, so later ones stay silent.
 */
#include "platform/services/PurchaseDialog.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(PurchaseDialog);

void PurchaseDialog::Describe(FieldVisitor& f) {
  f("titleText", titleText);
  f("priceText", priceText);
  f("buyButton", buyButton);
  f("cancelButton", cancelButton);
}

void PurchaseDialog::Awake() {
  if (buyButton) buyButton->onClick.Add(this, &PurchaseDialog::Confirm);
  if (cancelButton) cancelButton->onClick.Add(this, &PurchaseDialog::Cancel);
}

void PurchaseDialog::OnDestroy() {
  if (buyButton) buyButton->onClick.RemoveReceiver(this);
  if (cancelButton) cancelButton->onClick.RemoveReceiver(this);
  // Still set only if neither button answered and the host did not call Unbind.
  if (PurchaseDialogHost* host = host_) {
    host_ = nullptr;
    host->DialogLost(*this);
  }
}

void PurchaseDialog::Begin(PurchaseDialogHost* host, const std::string& title, const std::string& price) {
  host_ = host;
  if (titleText) titleText->SetText(title);
  if (priceText) priceText->SetText(price);
}

void PurchaseDialog::Confirm() {
  if (PurchaseDialogHost* host = host_) {
    // Cleared before the call, because the host may destroy this dialog in it and a second tap
    // must not pay twice.
    host_ = nullptr;
    host->DialogConfirmed(*this);
  }
}

void PurchaseDialog::Cancel() {
  if (PurchaseDialogHost* host = host_) {
    host_ = nullptr;
    host->DialogCancelled(*this);
  }
}

}  // namespace kf
