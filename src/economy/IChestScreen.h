#pragma once
// The iron-chest screen as the stage-complete screen opens it: a player who
// finished a stage holding three keys spends them on chests here before the
// game goes on.
//
// What must stay true: opening starts a new cycle of chests; closing the screen
// always leads on (to the new-skin screen when a skin is due, else the next
// stage), so the game is never left paused behind a closed screen.
namespace kf {

class IChestScreen {
 public:
  // Starts the next cycle (its chest count back to 0) and shows the screen.
  virtual void OpenFromStageComplete() = 0;
  virtual bool Shown() const = 0;

 protected:
  ~IChestScreen() = default;
};

}  // namespace kf
