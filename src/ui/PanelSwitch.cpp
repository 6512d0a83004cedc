#include "ui/PanelSwitch.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace kf {

KF_REGISTER_COMPONENT(PanelSwitch);

void PanelSwitch::Describe(FieldVisitor& f) {
  f("panel", panel);
  f("closeButton", closeButton);
  f("openButtons", openButtons);
}

// The panel starts inactive and sleeping objects never wake, so this switch
// lives on an active holder (the menu panel) and wires the buttons from there.
void PanelSwitch::Awake() {
  for (auto& b : openButtons)
    if (b) b->onClick.Add(this, &PanelSwitch::Open);
  if (closeButton) closeButton->onClick.Add(this, &PanelSwitch::Close);
}

void PanelSwitch::OnDestroy() {
  for (auto& b : openButtons)
    if (b) b->onClick.Remove(this, &PanelSwitch::Open);
  if (closeButton) closeButton->onClick.Remove(this, &PanelSwitch::Close);
}

void PanelSwitch::Open() {
  if (panel) panel->SetActive(true);
}

void PanelSwitch::Close() {
  if (panel) panel->SetActive(false);
}

}  // namespace kf
