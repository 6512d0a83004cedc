/*
 * Connects a scene's dialogue panel and skip button to whichever dialogue the level run has
 * current. It keeps no dialogue pointer of its own but asks the run at each skip, and it switches
 * the canvas off while the run is paused.
 */
#include "narrative/DialogueUI.h"

#include "core/ILevelRun.h"
#include "narrative/IDialogues.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiActions.h"

namespace kf {

KF_REGISTER_COMPONENT(DialogueUI);
KF_REGISTER_UI_ACTION(DialogueUI, SkipCurrentReplica);
KF_REGISTER_UI_ACTION(DialogueUI, OnClick_SkipDialogue);

DialogueUI* DialogueUI::Singleton = nullptr;

void DialogueUI::Describe(FieldVisitor& f) {
  f("panel", panel);
  f("ReplicasContainer", replicasContainer);
  f("_skipDialogueBtn", _skipDialogueBtn);
}

void DialogueUI::Awake() {
  // A later instance stops here with no run and no subscription, so its skips and its pause check
  // do nothing.
  if (!SingletonKeepFirst(Singleton, this)) return;
  run_ = Services().Ref<ILevelRun>();
  if (Button* b = _skipDialogueBtn.get()) {
    b->onClick.Add(this, &DialogueUI::OnClick_SkipDialogue);
    subscribed_ = true;
  }
}

void DialogueUI::LateUpdate() {
  const ILevelRun* run = run_.get();
  const bool paused = run && run->IsPaused();
  // The canvas is touched only when the pause state changes; a missing run counts as not paused.
  if (paused == hiddenForPause_) return;
  hiddenForPause_ = paused;
  if (Canvas* c = gameObject().GetComponent<Canvas>()) c->SetEnabled(!paused);
}

void DialogueUI::OnDestroy() {
  if (Button* b = _skipDialogueBtn.get(); b && subscribed_) b->onClick.RemoveReceiver(this);
  SingletonClear(Singleton, this);
}

void DialogueUI::SetActive(bool active) {
  if (GameObject* p = panel.get()) p->SetActive(active);
}

void DialogueUI::SkipDialogue() {
  ILevelRun* run = run_.get();
  IDialogue* d = run ? run->CurrentDialogue() : nullptr;
  // With nothing to skip, the panel is left as it is.
  if (!d) return;
  d->SkipDialogue();
  SetActive(false);
}

void DialogueUI::SkipCurrentReplica() {
  ILevelRun* run = run_.get();
  if (IDialogue* d = run ? run->CurrentDialogue() : nullptr) d->SkipCurrentReplica();
}

}  // namespace kf
