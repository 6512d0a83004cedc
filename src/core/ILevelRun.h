#pragma once
// The level run as the rest of the game sees it: the pause, the level and stage
// being played, the hero's death, and the few commands the screens give the run
// (start the level, continue after a death). The game handler provides it.
//
// What must stay true: while no level scene runs, nothing provides it and its
// consumers carry on (a hero in a test scene never pauses and never reports).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "economy/BoosterName.h"
#include "platform/events/Event.h"

namespace kf {

class IBreakable;
class IDialogue;
class IHeroChest;
class PlayerProfile;

class ILevelRun {
 public:
  // The global pause flag (menus, screens); while set, the hero and the flow wait.
  virtual bool IsPaused() const = 0;
  virtual void SetPaused(bool paused) = 0;
  // Whether the player sees the stage or something over it: true while paused
  // and from a death or a finished stage until play goes on (the failure
  // panel, the stage-complete and iron-chest screens, the ride to the next
  // stage). What points into the stage (the tutorial's hands, the arrows to
  // enemies out of view) steps aside meanwhile.
  virtual bool IsStageCovered() const = 0;

  // The level number (from 1) and the 0-based index of the stage being played (-1: none yet).
  virtual int LevelNumber() const = 0;
  virtual int StageIndex() const = 0;
  // How many stages the level has (8 for an authored level; 0 while none runs).
  virtual int StageCount() const = 0;
  // The level map's road: the boss of this level (its template's object name)
  // and the bosses of the levels beaten before it, oldest first (at most three).
  virtual std::string CurrentBossName() const { return ""; }
  virtual std::vector<std::string> PrevLevelBosses() const { return {}; }
  // The level map's backdrop for this level: its picture (a sprite name under
  // "loop/"; empty: none) and the colour its patterns are tinted with.
  virtual std::string LevelMenuBackground() const { return ""; }
  virtual glm::vec4 LevelMenuColor() const { return glm::vec4(1.0f); }
  // The live stage's vertical extent; nothing while no stage is loaded.
  virtual std::optional<glm::vec2> StageHeight() const = 0;
  // The live stage's depth range along z (ragdolls stay inside it); nothing while no stage is loaded.
  virtual std::optional<glm::vec2> StageDepth() const = 0;
  // The name of the level's stage colour scheme ("CityColorScheme"); empty without one.
  virtual std::string ColorSchemeName() const = 0;
  // The dialogue being shown (the dialogue panel's skip button ends it), or null.
  virtual IDialogue* CurrentDialogue() const = 0;
  // The live stage's horizontal extent in world x (the inner faces of its side
  // borders); nothing while no stage is loaded or the stage has no borders.
  virtual std::optional<glm::vec2> StageSpan() const = 0;
  // The live stage's breakables that are not broken yet.
  virtual std::vector<IBreakable*> Breakables() const = 0;
  // The chests the live stage collected when it was initialised that still exist.
  virtual std::vector<IHeroChest*> StageChests() const = 0;
  // Raised whenever a stage is about to be loaded (the camera's fade listens).
  virtual Event<>& LevelLoad() = 0;
  // Raised when the level controller reports a finished stage or a finished
  // level, skipped ones included (the flag tells which).
  virtual Event<bool>& StageFinished() = 0;

  // The run's coins and keys.
  virtual PlayerProfile* Profile() const = 0;
  // The stage's statistics: a booster used, a booster bought.
  virtual void CountBoosterUse(BoosterName booster) = 0;
  virtual void CountBoosterPurchase(BoosterName booster) = 0;

  // The hero reports its death (after storing where it died).
  virtual void PlayerDead() = 0;
  // The menu's Play: starts the level unless a stage is already loaded.
  virtual void StartGameIfNotStarted() = 0;
  // The failure panel, once the continue was paid for (a med kit, coins, an advertisement).
  virtual void ContinueStage(bool withAds) = 0;
  // The screens between stages, once they close: the next stage loads after `delay` seconds.
  virtual void LoadNextStage(float delay) = 0;
  // The screens after the last stage, once they close: the next level's scene loads after `delay` seconds.
  virtual void FinishLevel(float delay) = 0;

 protected:
  ~ILevelRun() = default;
};

}  // namespace kf
