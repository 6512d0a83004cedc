#pragma once
// The dialogue screen of a level scene: the panel the bubbles appear on, a
// tap anywhere to show the line being typed at once, and the skip button that
// ends the whole dialogue. One per scene: the first keeps the place.
//
// What must stay true: skipping with no dialogue running does nothing. While
// the level run is paused (the level menu over the floor about to be played,
// the pause menu) nothing of the dialogue is drawn: the opening dialogue starts
// with its floor, under the menu, and its bubble and letterbox must not show
// through the menu. Only the canvas goes off, so the lines keep their place
// and show again when play resumes.
#include "narrative/IDialoguePanel.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/Transform.h"

namespace kf {

class Button;
class ILevelRun;

class DialogueUI final : public Component, public IDialoguePanel {
 public:
  static DialogueUI* Singleton;

  Ref<GameObject> panel;
  Ref<Transform> replicasContainer;
  Ref<Button> _skipDialogueBtn;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SetActive(bool active) override;
  Transform* ReplicasContainer() override { return replicasContainer.get(); }
  void SkipDialogue();
  void SkipCurrentReplica();
  void OnClick_SkipDialogue() { SkipDialogue(); }
  bool shown() const { return panel && panel->activeSelf(); }

 private:
  ServiceRef<ILevelRun> run_;
  bool subscribed_ = false;
  bool hiddenForPause_ = false;
};

}  // namespace kf
