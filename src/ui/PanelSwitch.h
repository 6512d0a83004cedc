#pragma once
// A menu screen that its buttons open and its close button hides. The skin
// shop, shop and settings screens hang here until their own behaviours fill them.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Button;

class PanelSwitch final : public Component {
 public:
  Ref<GameObject> panel;
  Ref<Button> closeButton;
  std::vector<Ref<Button>> openButtons;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
  void Open();
  void Close();
};

}  // namespace kf
