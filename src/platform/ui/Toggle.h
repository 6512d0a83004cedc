#pragma once
// A toggle: isOn flips on a tap and raises onValueChanged(isOn); `graphic`
// (the checkmark) is shown exactly while it is on. In a ToggleGroup at most one
// toggle is on, and exactly one unless the group allows switching all off.
#include <vector>

#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace kf {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool isOn() const { return isOn_; }
  // Sets the value; raises onValueChanged when it changed. Switching off the
  // last toggle of a group that does not allow it is refused.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEventData&) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
  ToggleGroup* registeredIn_ = nullptr;
};

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;
  void Describe(FieldVisitor& f) override;
  void Start() override { EnsureValidState(); }
  void OnDestroy() override;

  // `t` became on: the others go off (each raising its event).
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  void SetAllTogglesOff(bool notify = true);
  // With switching off disallowed: one toggle on if any exist, never two.
  void EnsureValidState();
  void Register(Toggle* t);
  void Unregister(Toggle* t);

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace kf
