#pragma once
// Developer panel: type a difficulty (counted from 1, as the HUD shows it) and
// press Set. Text that is not a whole number changes nothing. Shown only with --dev.
#include <optional>
#include <string>

#include "platform/scene/Component.h"

namespace kf {

class Button;
class InputField;

class ChangeDifficulty final : public Component {
 public:
  Ref<Button> set;
  Ref<InputField> difficultyInputField;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnSetPressed();
};

}  // namespace kf
