#pragma once
// The new-skin screen as the screens between stages open it: the stage-complete
// screen and the chest screen ask whether a skin is due and show the screen;
// the level flow arms the progress bar's animation once per finished stage.
//
// What must stay true: closing the screen in any way (continue, lose it, keep
// it, the advertisement dismissed) goes on with the next stage; on a stage past
// the catalogue's SkinStage2 the screen never shows and the game only unpauses.
namespace kf {

class Skin;

class INewSkinScreen {
 public:
  // Whether a skin is due from the current stage on (remembers it as the skin on offer).
  virtual bool IsNewSkin() = 0;
  // When a skin is due: after `delay` real seconds, pauses the game and shows the screen.
  virtual void ShowWithDelayIfSkin(float delay) = 0;
  // true shows the screen for the current stage; false closes it and loads the next stage.
  virtual void SetActive(bool active) = 0;
  // A stage was finished: the bar animates the next time the screen shows.
  virtual void ArmProgressAnimation() = 0;
  virtual bool Shown() const = 0;
  virtual Skin* CurrentSkin() const = 0;
  // The catalogue's last stage that offers a skin.
  virtual int LastOfferStage() const = 0;

 protected:
  ~INewSkinScreen() = default;
};

}  // namespace kf
