#pragma once
// The developer panel's level switch (--dev only): jump to a level by number
// (the save file is written with its stage 0 and its scene loaded, when the
// build has it), load a stage of the current level by index, or skip the rest
// of the level as if its last stage was finished.
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Button;
class InputField;

class ChangedLevel final : public Component {
 public:
  Ref<Button> goLevel;
  Ref<Button> goStage;
  Ref<InputField> levelInput;
  Ref<InputField> stageInput;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // False (logged) for a level text that is not a decimal number.
  bool ChangeLevel();
  // Ignores a stage text that is not a decimal number.
  void ChangeStage();
  void SkipLevel();

 private:
  void OnGoLevel() { ChangeLevel(); }
};

}  // namespace kf
