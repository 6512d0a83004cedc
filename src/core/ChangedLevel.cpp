#include "core/ChangedLevel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace kf {

KF_REGISTER_COMPONENT(ChangedLevel);

void ChangedLevel::Describe(FieldVisitor& f) {
  f("goLevel", goLevel);
  f("goStage", goStage);
  f("levelInput", levelInput);
  f("stageInput", stageInput);
}

void ChangedLevel::Awake() {
  // A developer tool: players never see it.
  const auto* options = Services().FindService<EngineOptions>();
  if (!options || !options->dev) gameObject().SetActive(false);
}

void ChangedLevel::Start() {
  if (goLevel) goLevel->onClick.Add(this, &ChangedLevel::OnGoLevel);
  if (goStage) goStage->onClick.Add(this, &ChangedLevel::ChangeStage);
}

void ChangedLevel::OnDestroy() {
  if (goLevel) goLevel->onClick.RemoveReceiver(this);
  if (goStage) goStage->onClick.RemoveReceiver(this);
}

std::optional<int> ChangedLevel::ParseNumber(const std::string& text) {
  const std::size_t b = text.find_first_not_of(" \t");
  const std::size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const std::string s = text.substr(b, e - b + 1);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

bool ChangedLevel::ChangeLevel() {
  const std::string text = levelInput ? levelInput->text() : "";
  const auto level = ParseNumber(text);
  if (!level || *level < 1) {
    Log::Error("ChangedLevel: \"", text, "\" is not a level number");
    return false;
  }
  FileSystem::SaveFile(GameFile{*level, 0});
  for (const auto& l : SceneLoad::GetListLevels())
    if (l.NumerLevel == *level) {
      SceneLoad::LoadLevel(l);
      Pause::IsPause = false;
      break;
    }
  return true;
}

void ChangedLevel::ChangeStage() {
  const auto stage = ParseNumber(stageInput ? stageInput->text() : "");
  BaseLevel* level = GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr;
  if (!stage || !level) return;
  if (*stage < 0 || *stage >= static_cast<int>(level->GetStages().size())) {
    Log::Info("ChangedLevel: level ", level->GetNumLevel(), " has no stage ", *stage);
    return;
  }
  level->UnloadStage(level->CurrentStage());
  level->LoadStage(*stage);
  level->SetCurrStageNumber(*stage);
}

void ChangedLevel::SkipLevel() {
  BaseLevel* level = GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr;
  if (!level) return;
  level->SetCurrStageNumber(BaseLevel::StageCountOnLevel);
  level->StageFinish(true);
}

}  // namespace kf
