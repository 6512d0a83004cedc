#pragma once
// The panel that shows a won skin: the hero drawn in 3D in the new hero skin
// and weapon over the interface, with a header. The new-skin screen, the chest
// screen and the skin shop show it.
//
// What must stay true: while the panel shows, its camera draws the display hero
// over the interface, and hiding it turns that camera off again and raises
// OnPanelHidden once.
#include <string>

#include "platform/events/Event.h"

namespace kf {

class CharacterSkin;
class WeaponSkin;

class ISkinRewardPanel {
 public:
  virtual void ShowPanel() = 0;
  virtual void HidePanel() = 0;
  virtual void ApplyHeroSkin(const CharacterSkin* skin) = 0;
  virtual void ApplyWeaponSkin(const WeaponSkin* skin) = 0;
  virtual void SetHeaderText(const std::string& text) = 0;
  virtual void SetActiveRewardHeroParent(bool active) = 0;
  virtual void SetActiveHero(bool active) = 0;
  virtual void SetActiveShadowUnderHero(bool active) = 0;
  virtual bool PanelShown() const = 0;
  virtual Event<>& OnPanelHidden() = 0;

 protected:
  ~ISkinRewardPanel() = default;
};

}  // namespace kf
