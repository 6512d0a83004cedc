/*
 * Follows the Toggle on the same object: its value changes and this component's enabling both lead
 * to Apply, which sets the checkmark and the group's alpha from isOn.
 */
#include "localization/LocalizedToggle.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

namespace kf {

KF_REGISTER_COMPONENT(LocalizedToggle);

void LocalizedToggle::Describe(FieldVisitor& f) {
  f("_checkmark", _checkmark);
  f("_canvasGroup", _canvasGroup);
  f("_disabledToggleCanvasAlpha", _disabledToggleCanvasAlpha);
}

void LocalizedToggle::Awake() {
  _toggle = Ref<Toggle>(gameObject().GetComponent<Toggle>());
  if (Toggle* t = _toggle.get()) t->onValueChanged.Add(this, &LocalizedToggle::OnValue);
}

void LocalizedToggle::OnEnable() { Apply(); }

void LocalizedToggle::OnDestroy() {
  // The toggle holds this component as a receiver, so it must be removed before the component
  // goes.
  if (Toggle* t = _toggle.get()) t->onValueChanged.RemoveReceiver(this);
}

void LocalizedToggle::Apply() {
  const Toggle* t = _toggle.get();
  if (!t) return;
  const bool on = t->isOn();
  if (_checkmark) _checkmark->SetActive(on);
  if (CanvasGroup* g = _canvasGroup.get()) g->alpha = on ? 1.0f : _disabledToggleCanvasAlpha;
}

}  // namespace kf
