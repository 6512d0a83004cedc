/*
 * Keeps an on/off control in step with its graphic, its listeners and the other toggles of its
 * group. A click goes through SetIsOn to Set, which may refuse the change; otherwise it stores the
 * value, updates the graphic and has the group turn the others off before raising its own event.
 * The group holds plain pointers, so a toggle joins when enabled and leaves when disabled, with
 * registeredIn_ recording which group to leave.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"

namespace kf {

KF_REGISTER_COMPONENT(Toggle);
KF_REGISTER_COMPONENT(ToggleGroup);

void Toggle::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("isOn", isOn_);
  f("graphic", graphic);
  f("group", group);
}

void Toggle::OnEnable() {
  SetGroup(group.get());
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  // Leaves the group but keeps `group` set, so the next OnEnable can join it again.
  if (registeredIn_) registeredIn_->Unregister(this);
  registeredIn_ = nullptr;
}

void Toggle::OnDestroy() { OnDisable(); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (registeredIn_ && registeredIn_ != g) registeredIn_->Unregister(this);
  registeredIn_ = nullptr;
  group = g;
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    registeredIn_ = g;
    // The toggle enabled last that is on wins, as authored screens expect.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

// With A on, B off and allowSwitchOff false, Set(false) on A finds no other toggle on and returns
// without an event. Set(true) on B stores B's value first, so A's listeners already see B on.
void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = registeredIn_;
  if (g && !on && !g->allowSwitchOff) {
    // The last one on stays on.
    bool other = false;
    for (Toggle* t : g->toggles())
      if (t != this && t->isOn_) other = true;
    if (!other) return;
  }
  isOn_ = on;
  ShowGraphic();
  if (g && on) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Describe(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::OnDestroy() {
  // A toggle that outlives the group must not try to unregister from it later.
  for (Toggle* t : toggles_) t->registeredIn_ = nullptr;
  toggles_.clear();
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  // Walks a copy, since a listener may enable or disable toggles and so change toggles_.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (t == on || !t->isOn_) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Set would refuse to switch off the last toggle, so the rule is lifted for the loop and then
  // restored.
  allowSwitchOff = true;
  for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || toggles_.empty()) return;
  auto on = ActiveToggles();
  if (on.empty()) toggles_.front()->Set(true, true);
  else if (on.size() > 1) NotifyToggleOn(on.back(), true);
}

}  // namespace kf
