#pragma once
// The hero-boss dialogues as the level flow plays them: the authored lines
// ("DialogueData"), a dialogue made from one entry on an object of the flow's
// choosing, and that dialogue as it runs (prepared with its canvas, its
// bubbles' container and its two speakers, shown, skipped).
//
// What must stay true: the data is read once per run of the application and
// a broken file reads as no dialogues (logged), never as a crash; a dialogue
// reports IsShowed once its last line has been shown, or at once when skipped.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "narrative/DialogueData.h"

namespace kf {

class Canvas;
class Component;
class GameObject;
class Template;
class Transform;

// One speaker of a dialogue: its key in the data, its bubble template, where
// it stands (may be null) and the bubble's offset from there in canvas units.
struct AuthorReplicaUI {
  std::string Author;
  std::shared_ptr<Template> ReplicaUi;
  Transform* AuthorTransform = nullptr;
  glm::vec2 Offset{0.0f};
};

class IDialogue {
 public:
  virtual Component& DialogueComponent() = 0;
  // Not shown yet.
  virtual void ResetDialogueState() = 0;
  // Where its bubbles go and who speaks.
  virtual void Prepare(Canvas* canvas, Transform* replicasContainer, std::vector<AuthorReplicaUI> authors) = 0;
  // Shows the lines one after the other.
  virtual void ShowDialog() = 0;
  virtual bool IsShowed() const = 0;
  virtual void SkipDialogue() = 0;
  // The line being typed is shown whole, one character a frame.
  virtual void SkipCurrentReplica() = 0;

 protected:
  ~IDialogue() = default;
};

class IDialogues {
 public:
  virtual const DialogueData& Data() = 0;
  // A new dialogue on `host` with a copy of `entry`'s lines, `delayBetweenReplicas`
  // seconds between them.
  virtual IDialogue* AddDialogue(GameObject& host, const StageDialogueData& entry, float delayBetweenReplicas) = 0;

 protected:
  ~IDialogues() = default;
};

}  // namespace kf
