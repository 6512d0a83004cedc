#pragma once
// How much of the screen the heads-up display covers, for what the game shows
// over the stage (the tutorial's hands and hints) to keep clear of it.
namespace kf {

class IHudCover {
 public:
  // Screen pixels down from the top edge that the HUD's top row (portrait,
  // health, level title and stage strip, coins, boss bar) covers while the HUD
  // shows; 0 while it is hidden.
  virtual float CoveredTopHeight() const = 0;

 protected:
  ~IHudCover() = default;
};

}  // namespace kf
