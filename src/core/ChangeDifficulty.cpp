#include "core/ChangeDifficulty.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/DifficultyRepository.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace kf {

KF_REGISTER_COMPONENT(ChangeDifficulty);

void ChangeDifficulty::Describe(FieldVisitor& f) {
  f("set", set);
  f("difficultyInputField", difficultyInputField);
}

void ChangeDifficulty::Awake() {
  // A developer tool: players never see it.
  const auto* options = Services().FindService<EngineOptions>();
  if (!options || !options->dev) gameObject().SetActive(false);
}

void ChangeDifficulty::Start() {
  if (set) set->onClick.Add(this, &ChangeDifficulty::OnSetPressed);
}

void ChangeDifficulty::OnDestroy() {
  if (set) set->onClick.Remove(this, &ChangeDifficulty::OnSetPressed);
}

std::optional<int> ChangeDifficulty::ParseDifficulty(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t");
  std::size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const std::string s = text.substr(b, e - b + 1);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

void ChangeDifficulty::OnSetPressed() {
  if (!difficultyInputField || !DifficultyRepository::Instance) return;
  const auto n = ParseDifficulty(difficultyInputField->text());
  if (!n) {
    Log::Info("ChangeDifficulty: \"", difficultyInputField->text(), "\" is not a number");
    return;
  }
  // The panel counts from 1; the repository clamps.
  const long long index = static_cast<long long>(*n) - 1;
  DifficultyRepository::Instance->SetCurrentDifficultyConfig(index < INT_MIN ? INT_MIN : static_cast<int>(index));
}

}  // namespace kf
