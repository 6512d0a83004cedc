#pragma once
// A dialogue being played: its lines one after the other, each in a bubble of
// its speaker's template created under the panel's container, placed (once)
// next to the speaker, typed out, left on screen DelayBetweenReplicas seconds
// and hidden. IsShowed reads true after the last line, or at once when the
// player skips.
//
// What must stay true: one bubble shows at a time; a line whose speaker is
// not one of the dialogue's authors is left out with an error (the rest still
// plays); skipping when nothing runs does nothing.
#include <string>
#include <vector>

#include "narrative/DialogueData.h"
#include "narrative/IDialogues.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/assets/Template.h"
#include "platform/scene/Transform.h"

namespace kf {

class Camera;
class Canvas;
class RectTransform;
class ReplicaUI;
class Template;

class Dialogue final : public Component, public IDialogue {
 public:
  std::string Name;
  std::vector<Replica> Replicas;
  float DelayBetweenReplicas = 0.5f;

  void Awake() override;

  // IDialogue.
  Component& DialogueComponent() override { return *this; }
  void ResetDialogueState() override;
  void Prepare(Canvas* canvas, Transform* replicasContainer, std::vector<AuthorReplicaUI> authors) override;
  void ShowDialog() override;
  bool IsShowed() const override { return isShowed_; }
  void SkipDialogue() override;
  void SkipCurrentReplica() override;

  // Places `rect` at the canvas point where `worldPosition` is seen, moved by `offset` canvas units.
  void SetScreenSpacePos(RectTransform& rect, const Vec3& worldPosition, const glm::vec2& offset) const;
  // -1 when a point stands left of the camera's view, 1 when right of it, 0 in view (or no camera).
  int SideOutOfView(const Vec3& worldPosition) const;
  ReplicaUI* currentReplicaUi() const { return currentReplicaUi_.get(); }
  bool running() const { return dialogueProcess_.running(); }

 private:
  struct Author {
    std::string key;
    std::shared_ptr<Template> bubble;
    Ref<Transform> at;
    bool hasTransform = false;
    glm::vec2 offset{0.0f};
  };
  Routine ShowProcess();
  const Author* AuthorOf(const Replica& replica) const;
  std::vector<Author> authors_;
  Ref<kf::Canvas> canvas_;
  Ref<kf::Camera> camera_;
  Ref<Transform> container_;
  Ref<ReplicaUI> currentReplicaUi_;
  bool isShowed_ = false;
  RoutineHandle dialogueProcess_;
};

}  // namespace kf
