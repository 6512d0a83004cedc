#pragma once
// The in-level booster buttons as the start elevator switches them per stage.
namespace kf {

class IBoosterButtons {
 public:
  // The opening stage: the med kit, hammer and shield buttons off.
  virtual void SwitchBoosterButtonsOff() = 0;
  // A fight stage: the buttons of the boosters picked up in this stage's chests on.
  virtual void ShowPickedUpBoosterButtons() = 0;

 protected:
  ~IBoosterButtons() = default;
};

}  // namespace kf
