/*
 * Writes the level title, rebuilds the stage icons and shows or hides the panels around them. The
 * setters act at once and skip parts that are not set, while the keys panel and the stage-progress
 * animation can also run on timed routines. Start supplies a title only if nobody has named the
 * level before it runs, which named_ records.
 */
#include "ui/LevelInfoUI.h"

#include <string>

#include "core/ILevelRun.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/scene/Objects.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "localization/ITranslator.h"
#include "platform/scene/ServiceLocator.h"
#include "ui/StageIconUI.h"

namespace kf {

KF_REGISTER_COMPONENT(LevelInfoUI);

LevelInfoUI* LevelInfoUI::LevelInfo = nullptr;

void LevelInfoUI::Describe(FieldVisitor& f) {
  f("levelInfo", levelInfo);
  f("iconStage", iconStage);
  f("iconPrefab", iconPrefab);
  f("stagesCountPanel", stagesCountPanel);
  f("stageProgressPanelAnimator", stageProgressPanelAnimator);
  f("stageProgressParent", stageProgressParent);
  f("currLvlAndStageText", currLvlAndStageText);
  f("currConfigText", currConfigText);
  f("keysPanel", keysPanel);
  f("showKeysPanelDuration", showKeysPanelDuration);
}

void LevelInfoUI::Awake() {
  SingletonKeepFirst(LevelInfo, this);
  translator_ = Services().Ref<ITranslator>();
  run_ = Services().Ref<ILevelRun>();
}

void LevelInfoUI::Start() {
  // The template's caption is English; until the level flow names the level,
  // the title shows the run's level in the player's language.
  if (named_) return;
  const ILevelRun* run = run_.get();
  const int level = run ? run->LevelNumber() : 0;
  // Without a run, or with a level number of 0 or less, the title shows level 1.
  SetNameLevel(level > 0 ? level : 1);
}
void LevelInfoUI::OnDestroy() { SingletonClear(LevelInfo, this); }

void LevelInfoUI::SetNameLevel(int numer) {
  Text* t = levelInfo.get();
  if (!t) return;
  // Set only when there is a text to write to. From here on Start leaves the title alone, so a
  // level named before Start is not overwritten.
  named_ = true;
  const TextTokens number{{"N", std::to_string(numer)}};
  if (ITranslator* tr = translator_.get()) tr->ShowPhrase(*t, "Level/Number", std::string(LevelWord) + " {N}", number);
  else t->SetText(ReplaceTokens(std::string(LevelWord) + " {N}", number));
}

void LevelInfoUI::SetParamsLevelIcon(const std::vector<StageIconParams>& params) {
  Transform* parent = iconStage.get();
  if (!parent) return;
  // The loop walks a copy, so switching off and destroying children cannot disturb the list being
  // read.
  const std::vector<Transform*> old = parent->children();
  for (Transform* child : old) {
    // Out of the strip at once (the layout must not count it), gone at the end of the frame.
    child->gameObject().SetActive(false);
    Destroy(&child->gameObject());
  }
  // The old icons are already on their way out here, so a missing prefab or an empty list leaves
  // the strip empty.
  if (!iconPrefab) return;
  for (const StageIconParams& p : params)
    if (GameObject* go = Instantiate(*iconPrefab, parent))
      if (auto* icon = go->GetComponent<StageIconUI>()) icon->SetParams(p);
}

void LevelInfoUI::SetCurrLvlAndStageText(int lvl, int stage) {
  if (Text* t = currLvlAndStageText.get()) t->SetText(std::to_string(lvl) + "." + std::to_string(stage));
}

void LevelInfoUI::SetCurrConfigText(int config) {
  if (Text* t = currConfigText.get()) t->SetText(std::to_string(config));
}

void LevelInfoUI::SetActiveKeysPanel(bool active) {
  // A hide still pending from ShowKeysPanel would otherwise switch the panel off later and undo
  // this call.
  if (keysRoutine_) keysRoutine_.Stop();
  if (keysPanel) keysPanel->SetActive(active);
}

void LevelInfoUI::ShowKeysPanel(float duration) {
  // The newest call restarts the time. With a duration of 2 seconds and a second call after 1.5,
  // the panel hides at 3.5 seconds; without the stop, the first routine would hide it at 2.
  if (keysRoutine_) keysRoutine_.Stop();
  keysRoutine_ = StartRoutine(ShowKeysPanelFor(duration));
}

Routine LevelInfoUI::ShowKeysPanelFor(float duration) {
  if (keysPanel) keysPanel->SetActive(true);
  co_await WaitRealtime{duration};
  if (keysPanel) keysPanel->SetActive(false);
}

void LevelInfoUI::SetActiveStagesCountPanel(bool active) {
  if (stagesCountPanel) stagesCountPanel->SetActive(active);
}

void LevelInfoUI::SetActiveLevelText(bool active) {
  if (Text* t = levelInfo.get()) t->gameObject().SetActive(active);
}

void LevelInfoUI::AnimShowStageProgressPanel(float delay) { StartRoutine(PlayStageProgressAfter(delay, "StageProgressShow")); }
void LevelInfoUI::AnimHideStageProgressPanel(float delay) { StartRoutine(PlayStageProgressAfter(delay, "StageProgressHide")); }

// The routine keeps the state pointer across its wait. Both callers pass string literals, which
// live as long as the program; a pointer into a temporary string would dangle by the time Play
// runs.
Routine LevelInfoUI::PlayStageProgressAfter(float delay, const char* state) {
  // At least until the next frame, however short the delay.
  if (delay > 0) co_await WaitRealtime{delay};
  else co_await NextFrame{};
  if (Animator* a = stageProgressPanelAnimator.get()) a->Play(state);
}

}  // namespace kf
