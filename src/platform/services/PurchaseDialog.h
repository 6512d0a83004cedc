#pragma once
// The purchase service's own dialog, drawn over the game: the product's name
// and price, a "test mode" badge (no money moves in this build), a buy button
// and a cancel button. It reports to its host (the service) on the main thread.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Button;
class PurchaseDialog;
class Text;

class PurchaseDialogHost {
 public:
  virtual void DialogConfirmed(PurchaseDialog& dialog) = 0;
  virtual void DialogCancelled(PurchaseDialog& dialog) = 0;
  // Destroyed without an answer (a scene shut-down).
  virtual void DialogLost(PurchaseDialog& dialog) = 0;

 protected:
  ~PurchaseDialogHost() = default;
};

class PurchaseDialog final : public Component {
 public:
  Ref<Text> titleText;
  Ref<Text> priceText;
  Ref<Button> buyButton;
  Ref<Button> cancelButton;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void Begin(PurchaseDialogHost* host, const std::string& title, const std::string& price);
  void Unbind() { host_ = nullptr; }

  // The buttons' actions (also what a test presses).
  void Confirm();
  void Cancel();

 private:
  PurchaseDialogHost* host_ = nullptr;
};

}  // namespace kf
