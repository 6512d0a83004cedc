#pragma once
// The dialogue screen of a level scene: shown while a dialogue runs, it holds
// the bubbles and the skip button.
namespace kf {

class Transform;

class IDialoguePanel {
 public:
  virtual void SetActive(bool active) = 0;
  // Where the bubbles are created (a rect over the whole canvas).
  virtual Transform* ReplicasContainer() = 0;

 protected:
  ~IDialoguePanel() = default;
};

}  // namespace kf
