/*
 * Writes the price and the owned count, and hands itself to the listeners of OnInited, since no
 * click handler is attached here.
 */
#include "ui/FailureMedKitButton.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(FailureMedKitButton);

void FailureMedKitButton::Describe(FieldVisitor& f) {
  f("Button", Button);
  f("GetBoosterForAdsBtn", GetBoosterForAdsBtn);
  f("GetBoosterForSoftBtn", GetBoosterForSoftBtn);
  f("_getBoosterForSoftText", _getBoosterForSoftText);
  f("CounterText", CounterText);
  f("CounterPanel", CounterPanel);
  f("BoosterPrice", BoosterPrice);
}

void FailureMedKitButton::Awake() { SetBoosterForSoftText(std::to_string(BoosterPrice)); }

void FailureMedKitButton::Start() {
  // Set before the event, so a handler that asks inited() gets true. A listener added after Start
  // misses the event and has to check inited() instead.
  inited_ = true;
  OnInited.Invoke(*this);
}

void FailureMedKitButton::SetBoosterForSoftText(const std::string& text) {
  if (_getBoosterForSoftText) _getBoosterForSoftText->SetText(text);
}

void FailureMedKitButton::SetCount(int count) {
  if (CounterText) CounterText->SetText(std::to_string(count));
  // At zero the panel is hidden, although the text has just been set to "0".
  if (CounterPanel) CounterPanel->SetActive(count > 0);
}

}  // namespace kf
