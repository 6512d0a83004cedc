#pragma once
// The in-level heads-up display as the level flow fills it: the level title and
// stage strip, the difficulty number, the boss bar and the stage progress panel.
#include <vector>

#include "core/StageIconParams.h"

namespace kf {

class GameObject;

class IHud {
 public:
  virtual void SetNameLevel(int level) = 0;
  virtual void SetLevelAndStageText(int level, int stage) = 0;
  virtual void SetDifficultyText(int difficulty) = 0;
  virtual void SetStageIcons(const std::vector<StageIconParams>& icons) = 0;
  // The stage-count panel and the level text (hidden while the failure panel shows).
  virtual void SetStageCountPanelVisible(bool visible) = 0;
  virtual void SetBossBar(GameObject* boss) = 0;
  // The stage progress panel shown as a stage starts, hidden after `delay` seconds.
  virtual void ShowStageProgressPanel() = 0;
  virtual void HideStageProgressPanel(float delay) = 0;
  // The whole HUD. It starts hidden, so the menu never has it behind it; the
  // start elevator's ride brings it up and the menu puts it away again.
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;

 protected:
  ~IHud() = default;
};

}  // namespace kf
