/*
 * Builds the boss road and its backdrops, then either shows the finished layout or plays the move
 * from the level just won. Start makes that choice; both paths go through Build, which clears the
 * old map, refills beaten_ and bossProgressIcons_, and places the icons by index. The callers then
 * give each icon its look from the number of beaten bosses n: below n beaten, n current, above n
 * coming. The animated path first shows the road one boss behind and moves on from there, holding
 * stepping_ so that an immediate update cannot interrupt it.
 */
#include "ui/LevelProgressUI.h"

#include <algorithm>

#include "core/ILevelRun.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/BossProgressIcon.h"

namespace kf {

KF_REGISTER_COMPONENT(LevelProgressUI);

LevelProgressUI* LevelProgressUI::Singleton = nullptr;
bool LevelProgressUI::ShowOnLaunch = true;

void BossIcon::Describe(FieldVisitor& f) {
  f("Boss", Boss);
  f("Icon", Icon);
}

void LevelBackground::Describe(FieldVisitor& f) {
  f("TopPattern", TopPattern);
  f("BottomPattern", BottomPattern);
  f("LevelImage", LevelImage);
}

void LevelProgressUI::Describe(FieldVisitor& f) {
  f("LocationProgressPanel", LocationProgressPanel);
  f("BossProgressPanel", BossProgressPanel);
  f("Locations", Locations);
  f("LevelBackgrounds", LevelBackgrounds);
  f("BossIcons", BossIcons);
  f("Line", Line);
  f("ScrollTime", ScrollTime);
}

void LevelProgressUI::Awake() {
  // A later map destroys its own object and leaves before it sets anything up. The matching test
  // in OnDestroy keeps it from clearing the first map's pointer.
  if (Singleton && Singleton != this) {
    Destroy(&gameObject());
    return;
  }
  Singleton = this;
  bossProgressIcons_.clear();
  run_ = Services().Ref<ILevelRun>();
}

void LevelProgressUI::OnDestroy() {
  if (Singleton == this) Singleton = nullptr;
}

void LevelProgressUI::Start() {
  const ILevelRun* run = run_.get();
  const int level = run ? run->LevelNumber() : 1;
  // A negative stage index counts as stage 0.
  const int stage = run ? std::max(run->StageIndex(), 0) : 0;
  // A later scene start without a beaten boss (the first level again) has no step to show.
  const bool canStep = run && !run->PrevLevelBosses().empty() && level > 1;
  // The first start shows the finished map even when a step could play. The flag is static, so it
  // stays cleared for later scenes, which play the step whenever canStep holds. Both paths receive
  // level - 1, the number of levels before this one.
  if (ShowOnLaunch || !canStep) {
    ShowOnLaunch = false;
    UpdateLevelProgress(level - 1, stage);
    return;
  }
  step_ = StartRoutine(UpdateLevelProgressProcess(level - 1, stage, ScrollTime));
}

float LevelProgressUI::LocationWidth() {
  // The floor of 1 keeps a zero height from dividing by zero. A 4:3 screen gives 1.333 / 1.778 *
  // 1920, about 1440 units.
  const float h = static_cast<float>(std::max(Screen::height(), 1));
  return static_cast<float>(Screen::width()) / h / 1.7777778f * 1920.0f;
}

float LevelProgressUI::LineWidth() const {
  const Template* t = Line.get();
  const GameObject* root = t ? t->root() : nullptr;
  const RectTransform* rt = root ? root->GetComponent<RectTransform>() : nullptr;
  // The line template's own width sets the spacing between icons; 300 stands in when there is no
  // template or it has no rect.
  return rt ? rt->sizeDelta.x : 300.0f;
}

const BossIcon* LevelProgressUI::IconOf(const std::string& bossName) const {
  const BossIcon* found = nullptr;
  // The search runs through the whole catalogue instead of stopping at the first match, because a
  // second entry with the same name must also be refused.
  int matches = 0;
  for (const auto& b : BossIcons) {
    const Template* t = b.Boss.get();
    const std::string name = t && t->root() ? t->root()->name : "";
    if (name == bossName) {
      found = &b;
      ++matches;
    }
  }
  if (matches != 1) {
    Log::Error("level map: boss \"", bossName, "\" has ", matches, " icons; it needs exactly one");
    return nullptr;
  }
  return found;
}

void LevelProgressUI::PlaceIcon(const BossIcon& icon, float x, float w, bool stretchLine) {
  RectTransform* panel = BossProgressPanel.get();
  if (!panel || !icon.Icon) return;
  GameObject* go = Instantiate(*icon.Icon, &panel->transform());
  if (!go) return;
  if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = {x, 0.0f};
  if (Line) {
    if (GameObject* line = Instantiate(*Line, &panel->transform())) {
      // Lines go first among the panel's children: they are drawn behind the icons.
      line->transform().SetSiblingIndex(0);
      if (auto* rt = line->GetComponent<RectTransform>()) {
        // The line sits halfway to the next icon: with x 600 and w 300 it is placed at 750.
        // Stretching makes it as wide as the gap, which is needed when w differs from the
        // template's width.
        rt->anchoredPosition = {x + w / 2.0f, 0.0f};
        if (stretchLine) rt->sizeDelta.x = w;
      }
    }
  }
  // Added even if the icon object lacks the component. The empty entry keeps later positions in
  // the list matched to their places on the road, so readers must check for null.
  bossProgressIcons_.emplace_back(go->GetComponent<BossProgressIcon>());
}

bool LevelProgressUI::Build(float w, bool stretchLines) {
  bossProgressIcons_.clear();
  if (RectTransform* panel = BossProgressPanel.get())
    for (int i = panel->transform().childCount() - 1; i >= 0; --i) {
      GameObject& child = panel->transform().GetChild(i)->gameObject();
      child.SetActive(false);
      Destroy(&child);
    }
  const ILevelRun* run = run_.get();
  // Callers read beaten_ after Build to find the current boss's index, so it is refreshed before
  // anything can fail.
  beaten_ = run ? run->PrevLevelBosses() : std::vector<std::string>{};
  const float n = static_cast<float>(beaten_.size());
  for (std::size_t i = 0; i < beaten_.size(); ++i) {
    const BossIcon* icon = IconOf(beaten_[i]);
    if (!icon) return false;
    PlaceIcon(*icon, w * static_cast<float>(i), w, stretchLines);
  }
  const BossIcon* current = IconOf(run ? run->CurrentBossName() : "");
  if (!current) return false;
  PlaceIcon(*current, w * n, w, stretchLines);
  if (BossIcons.size() < 2) {
    Log::Error("level map: the icon catalogue needs two entries for the coming bosses");
    return false;
  }
  // Catalogue entries 0 and 1 fill the two places after the current boss. With two beaten bosses
  // and w 300, the beaten icons stand at 0 and 300, the current one at 600 and these at 900 and
  // 1200.
  for (int j = 0; j < 2; ++j) PlaceIcon(BossIcons[static_cast<std::size_t>(j)], w * j + w * (n + 1), w, stretchLines);
  LayOutLocations();
  return true;
}

void LevelProgressUI::LayOutLocations() {
  const float width = LocationWidth();
  for (std::size_t k = 0; k < Locations.size(); ++k)
    if (RectTransform* rt = Locations[k].get()) {
      // Backdrops stand side by side, one width apart, so moving their panel left by one
      // LocationWidth brings the next one into view.
      rt->anchoredPosition = {width * static_cast<float>(k), 0.0f};
      rt->sizeDelta.x = width;
    }
}

void LevelProgressUI::ShowCurrentBackdrop(std::size_t index) {
  if (index >= LevelBackgrounds.size()) return;
  const LevelBackground& b = LevelBackgrounds[index];
  const ILevelRun* run = run_.get();
  const std::string picture = run ? run->LevelMenuBackground() : "";
  const glm::vec4 color = run ? run->LevelMenuColor() : glm::vec4(1.0f);
  if (Image* img = b.LevelImage.get()) {
    const std::string sprite = "loop/" + picture;
    const bool known = !picture.empty() && Sprites::Exists(sprite);
    if (!picture.empty() && !known) Log::Error("level map: the level's backdrop \"", sprite, "\" is not there");
    // Without its picture the location keeps its own tint rather than a placeholder.
    if (known) img->sprite = Sprites::Load(sprite);
    img->SetEnabled(known);
  }
  // Only red, green and blue are replaced; each pattern keeps its own transparency. Without a run
  // the tint is white.
  for (Image* pattern : {b.TopPattern.get(), b.BottomPattern.get()})
    if (pattern) pattern->color = glm::vec4(glm::vec3(color), pattern->color.a);
}

void LevelProgressUI::ShowPlainBackdrop(std::size_t index) {
  if (index >= LevelBackgrounds.size()) return;
  if (Image* img = LevelBackgrounds[index].LevelImage.get()) img->SetEnabled(false);
}

void LevelProgressUI::UpdateLevelProgress(int level, int stage) {
  // The step after a win ends in this same layout; the menu's opening waits for it.
  if (stepping_) return;
  float canvasWidth = 1920.0f;
  if (Canvas* c = gameObject().GetComponentInParent<Canvas>()) canvasWidth = c->size().x;
  // Icons spread out on wide canvases and close up on narrow ones. A 2400-unit canvas with
  // 300-unit lines gives 300 + 0.25 * 120 = 330.
  const float w = LineWidth() + (canvasWidth / 1920.0f - 1.0f) * 120.0f;
  if (!Build(w, true)) return;
  ShowCurrentBackdrop(0);
  const int n = static_cast<int>(beaten_.size());
  for (int j = 0; j < static_cast<int>(bossProgressIcons_.size()); ++j)
    if (BossProgressIcon* icon = bossProgressIcons_[static_cast<std::size_t>(j)].get())
      icon->Show(j < n ? BossProgressIcon::Look::Beaten
                       : j == n ? BossProgressIcon::Look::Current : BossProgressIcon::Look::Coming,
                 stage);
  // From level 1 on, the last beaten boss stands at 0 and the current one at w. With n 3 and w 300
  // the panel moves to -600, which brings icon 3 from 900 to 300. Below level 1 the current boss
  // itself stands at 0.
  if (RectTransform* p = BossProgressPanel.get()) p->anchoredPosition.x = (level < 1 ? 0.0f : w) - w * n;
  if (RectTransform* p = LocationProgressPanel.get()) p->anchoredPosition = {0.0f, 0.0f};
}

Routine LevelProgressUI::UpdateLevelProgressProcess(int level, int stage, float time) {
  // While this is set UpdateLevelProgress returns at once. Both ways out of the routine must clear
  // it, or the map would ignore later updates.
  stepping_ = true;
  const float w = LineWidth();
  // With no beaten boss there is no previous icon, and n - 1 below would be -1.
  if (!Build(w, false) || beaten_.empty()) {
    stepping_ = false;
    co_return;
  }
  // The strip scrolls from the level just won to this one. The run knows only this level's
  // picture: the one left behind shows its location's tint.
  ShowPlainBackdrop(0);
  ShowCurrentBackdrop(1);
  const int n = static_cast<int>(beaten_.size());
  auto icon = [this](int j) -> BossProgressIcon* {
    return j >= 0 && j < static_cast<int>(bossProgressIcons_.size()) ? bossProgressIcons_[static_cast<std::size_t>(j)].get()
                                                                       : nullptr;
  };
  // The road as it was before the win: the boss just beaten is still the current one.
  for (int j = 0; j < static_cast<int>(bossProgressIcons_.size()); ++j)
    if (BossProgressIcon* b = icon(j))
      b->Show(j < n - 1 ? BossProgressIcon::Look::Beaten
                        : j == n - 1 ? BossProgressIcon::Look::Current : BossProgressIcon::Look::Coming,
              stage);
  RectTransform* bosses = BossProgressPanel.get();
  RectTransform* locations = LocationProgressPanel.get();
  // The boss just beaten, icon n - 1, is brought to 0.
  if (bosses) bosses->anchoredPosition.x = -(w * static_cast<float>(n - 1));
  if (locations) locations->anchoredPosition = {0.0f, 0.0f};

  co_await WaitSeconds{0.5f};
  if (BossProgressIcon* b = icon(n - 1)) b->Show(BossProgressIcon::Look::Beaten, stage);
  co_await WaitSeconds{0.5f};
  const float bossStart = bosses ? bosses->anchoredPosition.x : 0.0f;
  const float locationStart = locations ? locations->anchoredPosition.x : 0.0f;
  // From level 1 on the boss panel stays put, since the next boss already stands one place to the
  // right, where UpdateLevelProgress puts it for the same w. Only the backdrops scroll then.
  const float bossTarget = level < 1 ? bossStart - w : bossStart;
  const float locationTarget = locationStart - LocationWidth();
  // The fraction runs from 0 towards 1: with a time of 2 and 0.5 left it is 0.75. A time of 0
  // skips the loop, so nothing divides by zero.
  for (float c = time; c > 0;) {
    const float f = 1.0f - c / time;
    if (bosses) bosses->anchoredPosition.x = bossStart + (bossTarget - bossStart) * f;
    if (locations) locations->anchoredPosition.x = locationStart + (locationTarget - locationStart) * f;
    c -= Time::deltaTime();
    co_await NextFrame{};
  }
  // The last frame of the loop stops short of the end, so the exact targets are set here.
  if (bosses) bosses->anchoredPosition.x = bossTarget;
  if (locations) locations->anchoredPosition.x = locationTarget;
  if (BossProgressIcon* b = icon(n)) b->Show(BossProgressIcon::Look::Current, stage);
  stepping_ = false;
}

}  // namespace kf
