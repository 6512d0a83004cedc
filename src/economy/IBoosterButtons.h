#pragma once
// The in-level booster buttons as the start elevator switches them per stage,
// as pickups fly to them, and as the failure panel shares its med-kit button.
//
// What must stay true: the med-kit kind has two buttons (the in-level one and
// the failure panel's); showing, hiding and the counter act on both.
#include <optional>

#include <glm/glm.hpp>

#include "economy/BoosterName.h"

namespace kf {

class IBoosterButton;

class IBoosterButtons {
 public:
  // The opening stage: the med kit, hammer and shield buttons off.
  virtual void SwitchBoosterButtonsOff() = 0;
  // A fight stage: the buttons of the boosters picked up in this stage's chests on.
  virtual void ShowPickedUpBoosterButtons() = 0;
  // A kind's button shown or hidden.
  virtual void SetBoosterButtonActive(BoosterName kind, bool active) = 0;
  // The kind's counter pulses (a pickup has reached the button).
  virtual void PlayCounterPulse(BoosterName kind) = 0;
  // The centre of a kind's in-level button in screen pixels (bottom-left origin);
  // nothing when there is no such button.
  virtual std::optional<glm::vec2> ButtonScreenPoint(BoosterName kind) const = 0;
  // The failure panel's med-kit button: its counter, price and state are kept
  // with the in-level one's; the panel wires its clicks itself.
  virtual void AddMedKitButton(IBoosterButton& button) = 0;
  // The first-time tutorial's pointing finger on the hammer button, shown or hidden.
  virtual void ShowTutorialFinger(bool show) = 0;

 protected:
  ~IBoosterButtons() = default;
};

}  // namespace kf
