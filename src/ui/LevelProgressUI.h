#pragma once
// The level map at the top of the level menu: one round icon per boss on the
// player's road (the bosses already beaten, struck off; the current one,
// highlighted with the level's stage progress under it; the next two),
// joined by lines over a strip of location backdrops. After a won level the
// map plays the step: the previous boss is struck off, the strip scrolls one
// location to the left and the new boss lights up.
//
// What must stay true: every build destroys the previous icons and lines
// first, so bossProgressIcons always mirrors the icons on the map; a boss
// name with no icon (or with two) is logged and the map stays as far as it
// got; a menu opening during the step does not cut it short.
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Routine.h"

namespace kf {

class BossProgressIcon;
class ILevelRun;
class Image;
class RectTransform;

// Which icon shows which boss: the boss's template (its object name is the boss's name) and the icon's.
struct BossIcon {
  AssetRef<Template> Boss;
  AssetRef<Template> Icon;
  void Describe(FieldVisitor& f);
};

// One location's backdrop on the strip: the level's picture and the two pattern bands tinted
// with the level's colour.
struct LevelBackground {
  Ref<Image> TopPattern;
  Ref<Image> BottomPattern;
  Ref<Image> LevelImage;
  void Describe(FieldVisitor& f);
};

class LevelProgressUI final : public Component {
 public:
  static LevelProgressUI* Singleton;
  // True from the program's start until the first scene start has shown the map.
  static bool ShowOnLaunch;

  Ref<RectTransform> LocationProgressPanel;
  Ref<RectTransform> BossProgressPanel;
  std::vector<Ref<RectTransform>> Locations;
  // Entry 0: the left location (the current level's, or the level just won during the step);
  // entry 1: the right one.
  std::vector<LevelBackground> LevelBackgrounds;
  std::vector<BossIcon> BossIcons;
  AssetRef<Template> Line;
  float ScrollTime = 2.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The map at once: `level` levels beaten before this one, `stage` under the current boss.
  void UpdateLevelProgress(int level, int stage);
  // The map as it was before the level just won, then the step to this one.
  Routine UpdateLevelProgressProcess(int level, int stage, float time);

  const std::vector<Ref<BossProgressIcon>>& bossProgressIcons() const { return bossProgressIcons_; }
  bool stepping() const { return stepping_; }
  // The width of one location backdrop, in canvas units (a 16:9 screen: 1920).
  static float LocationWidth();

 private:
  // Destroys the old map and places the road's icons `w` apart; false when a boss has no single icon.
  bool Build(float w, bool stretchLines);
  const BossIcon* IconOf(const std::string& bossName) const;
  void PlaceIcon(const BossIcon& icon, float x, float w, bool stretchLine);
  void LayOutLocations();
  // Dresses backdrop `index` in this level's picture and colour.
  void ShowCurrentBackdrop(std::size_t index);
  // Backdrop `index` shows only its location's own tint (a level the map knows no picture of).
  void ShowPlainBackdrop(std::size_t index);
  float LineWidth() const;
  std::vector<Ref<BossProgressIcon>> bossProgressIcons_;
  std::vector<std::string> beaten_;
  ServiceRef<ILevelRun> run_;
  RoutineHandle step_;
  bool stepping_ = false;
};

}  // namespace kf
