/*
 * Two buttons and a skip call let a developer jump around the game. A level jump goes through the
 * save file and a scene load, while a stage jump and the skip act directly on the level held by
 * GameHandler and do nothing without one.
 */
#include "core/ChangedLevel.h"

#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/Pause.h"
#include "core/SceneLoad.h"
#include "core/DevPanelInput.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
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

void ChangedLevel::Awake() { HideUnlessDev(*this); }

void ChangedLevel::Start() {
  if (goLevel) goLevel->onClick.Add(this, &ChangedLevel::OnGoLevel);
  if (goStage) goStage->onClick.Add(this, &ChangedLevel::ChangeStage);
}

void ChangedLevel::OnDestroy() {
  if (goLevel) goLevel->onClick.RemoveReceiver(this);
  if (goStage) goStage->onClick.RemoveReceiver(this);
}

bool ChangedLevel::ChangeLevel() {
  const std::string text = levelInput ? levelInput->text() : "";
  const auto level = ParseWholeNumber(text);
  if (!level || *level < 1) {
    Log::Error("ChangedLevel: \"", text, "\" is not a level number");
    return false;
  }
  // Written before the list is searched, so a level the list lacks is still saved and the result
  // is still true, but no scene loads and the pause stays as it was.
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
  const auto stage = ParseWholeNumber(stageInput ? stageInput->text() : "");
  BaseLevel* level = GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr;
  if (!stage || !level) return;
  // The index counts from 0: with 8 templates, 0 to 7 pass and 8 is refused.
  if (*stage < 0 || *stage >= static_cast<int>(level->GetStages().size())) {
    Log::Info("ChangedLevel: level ", level->GetNumLevel(), " has no stage ", *stage);
    return;
  }
  // The old stage goes first because only one stage may be live at a time.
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
