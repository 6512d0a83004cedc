#pragma once
// The hero–boss dialogues of the opening and the boss stage.
namespace kf {

class BaseLevel;
class Stage;

class IDialogues {
 public:
  // Starts this stage's opening or boss dialogue if the dialogue data has one
  // (it holds the stage until it ends); false when there is none.
  virtual bool StartStageDialogue(BaseLevel& level, Stage& stage) = 0;

 protected:
  ~IDialogues() = default;
};

}  // namespace kf
