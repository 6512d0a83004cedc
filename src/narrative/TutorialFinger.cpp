/*
 * Bobs a hand graphic along a direction and keeps it and its hint on screen. Awake records the
 * authored positions, and placement is computed from those plus offsets, so no error builds up
 * between frames. Update turns unscaled time into phase_; LateUpdate then checks coverage, refits
 * to the screen and places the hand again. FitOnScreen puts the hand back at rest to measure it,
 * so Place has to follow it.
 */
#include "narrative/TutorialFinger.h"

#include "core/ILevelRun.h"

#include <algorithm>
#include <cmath>

#include "narrative/HintFit.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/IHudCover.h"

namespace kf {

KF_REGISTER_COMPONENT(TutorialFinger);

void TutorialFinger::Describe(FieldVisitor& f) {
  f("Hand", Hand);
  f("Direction", Direction);
  f("Travel", Travel);
  f("Period", Period);
  f("Hint", Hint);
}

void TutorialFinger::Awake() {
  hud_ = Services().Ref<IHudCover>();
  run_ = Services().Ref<ILevelRun>();
  GameObject* hand = Hand.get();
  if (!hand) return;
  rect_ = RectTransform::Of(*hand);
  if (rect_)
    restUi_ = rect_->anchoredPosition;
  else
    rest_ = hand->transform().localPosition();
  haveRest_ = true;
  if (GameObject* hint = Hint.get())
    if ((hintRect_ = RectTransform::Of(*hint))) hintRest_ = hintRect_->anchoredPosition;
}

void TutorialFinger::OnEnable() {
  shownAt_ = Time::unscaledTime();
  phase_ = 0;
  FollowPause();
  FitOnScreen();
  Place();
}

void TutorialFinger::FollowPause() {
  const ILevelRun* run = run_.get();
  const bool covered = run && run->IsStageCovered();
  // Acts on a change only, so the objects are not switched on again every frame. Without a run
  // service the stage counts as uncovered.
  if (covered == pausedAway_) return;
  pausedAway_ = covered;
  for (GameObject* g : {Hand.get(), Hint.get()})
    if (g) g->SetActive(!covered);
}

void TutorialFinger::Update() {
  // The lower bound keeps the divisor of fmod above zero.
  const double period = Period > 0.05f ? Period : 0.05;
  const double t = std::fmod(Time::unscaledTime() - shownAt_, period) / period;
  // 0 -> 1 -> 0 over one period, easing at both ends.
  phase_ = static_cast<float>(0.5 - 0.5 * std::cos(t * 2.0 * 3.14159265358979));
  Place();
}

void TutorialFinger::LateUpdate() {
  FollowPause();
  FitOnScreen();
  Place();
}

namespace {

UiRect ScreenRect(const RectTransform& r) {
  glm::vec2 c[4];
  r.GetScreenCorners(c);
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return UiRect::FromMinMax(lo, hi);
}

// Screen pixels per canvas unit of a rect's parent space (no rotation on these canvases).
float PixelsPerUnit(const RectTransform& r) {
  const RectTransform* parent = r.parentRect();
  return parent ? glm::length(glm::vec2(parent->localToScreen()[0])) : 0.0f;
}

}  // namespace

void TutorialFinger::FitOnScreen() {
  if (!rect_) return;
  const Canvas* canvas = rect_->rootCanvas();
  // A screen-space hand is laid out once for every screen; a world-space one follows the camera.
  if (!canvas || canvas->renderMode != RenderMode::WorldSpace || !canvas->visible()) return;
  const float k = PixelsPerUnit(*rect_);
  if (!(k > 0)) return;
  // The hand over its whole bob, at its authored place.
  rect_->anchoredPosition = restUi_;
  UiRect hand = ScreenRect(*rect_);
  const glm::vec2 dir = glm::length(Direction) > 0 ? glm::normalize(Direction) : glm::vec2(0, -1);
  const UiRect far{hand.min + dir * (Travel * k), hand.size};
  // Covers both ends of the bob, so the shift stays steady during it: Travel 30 at k = 2 pointing
  // down adds 60 pixels below.
  hand = UiRect::FromMinMax(glm::min(hand.min, far.min), glm::max(hand.max(), far.max()));
  UiRect hint = hand;
  const float kHint = hintRect_ ? PixelsPerUnit(*hintRect_) : 0.0f;
  if (hintRect_ && kHint > 0) {
    hintRect_->anchoredPosition = hintRest_;
    hint = ScreenRect(*hintRect_);
  }
  const glm::vec2 screen = Canvas::ScreenSize();
  UiRect safe = SafeScreenArea(screen);
  if (const IHudCover* hud = hud_.get()) {
    // Nothing of the tutorial under the HUD's top row: the hand comes down below it.
    const float top = std::min(safe.max().y, screen.y - hud->CoveredTopHeight());
    safe.size.y = std::max(0.0f, top - safe.min.y);
  }
  // The previous side goes in and the chosen one is stored for the next frame.
  const HintPlacement fit = FitHandAndHint(hand, hint, safe, side_);
  side_ = fit.side;
  // The fit works in screen pixels; dividing by the scale gives canvas units.
  handShift_ = fit.handShift / k;
  if (hintRect_ && kHint > 0) hintRect_->anchoredPosition = hintRest_ + fit.hintShift / kHint;
}

void TutorialFinger::Place() {
  GameObject* hand = Hand.get();
  if (!hand || !haveRest_) return;
  // A zero vector cannot be normalised, so it counts as pointing down, as in FitOnScreen.
  const glm::vec2 len = glm::length(Direction) > 0 ? glm::normalize(Direction) : glm::vec2(0, -1);
  const glm::vec2 off = len * (Travel * phase_);
  if (rect_)
    rect_->anchoredPosition = restUi_ + handShift_ + off;
  else
    hand->transform().SetLocalPosition(rest_ + glm::vec3(off, 0.0f));
}

}  // namespace kf
