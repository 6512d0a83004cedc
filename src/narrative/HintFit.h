#pragma once
// Keeps a tutorial hand and its hint pill on screen. A hand in the world
// (over a chest, over a wall) goes wherever the camera puts its target: near a
// ceiling it sits at the top edge, behind a side wall at the right one. The
// hand is pushed back inside the safe area (the screen less a margin a
// phone's rounded corners and camera cut-out may cover) and the pill goes to
// the side of the hand with room: its authored side first, then mirrored left
// to right, top to bottom, or both; where no side has room it is pushed inside
// too.
//
// What must stay true: whenever the safe area is larger than the hand and the
// pill, both end up fully inside it; a placement that fits is kept while it
// still fits, so the pill does not jump between sides as the camera drifts.
// All rectangles are screen pixels (origin bottom-left).
#include <glm/glm.hpp>

#include "platform/ui/UiGeometry.h"

namespace kf {

// The part of a screen of this size that shows everything (the tutorial's hands
// and hints, the dialogues' speech bubbles keep inside it): an even margin of
// 3% of the height, and on phones wider than 19:10 (where a landscape camera
// cut-out takes a side) 4.5% more of the height at the left and right.
UiRect SafeScreenArea(glm::vec2 screen);

struct HintPlacement {
  glm::vec2 handShift{0.0f};  // added to the hand (and carried over to the pill)
  glm::vec2 hintShift{0.0f};  // added to the pill's authored place
  int side = 0;               // 0 authored, 1 mirrored x, 2 mirrored y, 3 both
  bool fits = true;           // false: no side had room, the pill was pushed inside
};

// `hand` covers the hand over its whole bob; `hint` is the pill at its authored
// place; `keepSide` is the side chosen last time (tried first).
HintPlacement FitHandAndHint(const UiRect& hand, const UiRect& hint, const UiRect& safe, int keepSide = 0);

// The shift that brings `r` inside `area` (centred where it is larger).
glm::vec2 ShiftInside(const UiRect& r, const UiRect& area);

}  // namespace kf
