/*
 * Lets a developer set the difficulty from a text field: a click on the button parses the text and
 * hands a zero-based index to the difficulty repository. The click handler is attached in Start
 * and detached in OnDestroy.
 */
#include "core/ChangeDifficulty.h"

#include <climits>

#include "core/DifficultyRepository.h"
#include "core/DevPanelInput.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace kf {

KF_REGISTER_COMPONENT(ChangeDifficulty);

void ChangeDifficulty::Describe(FieldVisitor& f) {
  f("set", set);
  f("difficultyInputField", difficultyInputField);
}

void ChangeDifficulty::Awake() { HideUnlessDev(*this); }

void ChangeDifficulty::Start() {
  if (set) set->onClick.Add(this, &ChangeDifficulty::OnSetPressed);
}

void ChangeDifficulty::OnDestroy() {
  if (set) set->onClick.Remove(this, &ChangeDifficulty::OnSetPressed);
}

void ChangeDifficulty::OnSetPressed() {
  if (!difficultyInputField || !DifficultyRepository::Instance) return;
  const auto n = ParseWholeNumber(difficultyInputField->text());
  if (!n) {
    Log::Info("ChangeDifficulty: \"", difficultyInputField->text(), "\" is not a number");
    return;
  }
  // The panel counts from 1; the repository clamps.
  const long long index = static_cast<long long>(*n) - 1;
  // The subtraction runs in 64 bits, so the lowest int cannot overflow and is held at INT_MIN.
  // Typing 3 passes 2; typing 0 passes -1.
  DifficultyRepository::Instance->SetCurrentDifficultyConfig(index < INT_MIN ? INT_MIN : static_cast<int>(index));
}

}  // namespace kf
