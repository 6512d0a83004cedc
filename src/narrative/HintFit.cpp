/*
 * Computes where a hand and its hint go on screen, as pure rectangle arithmetic without stored
 * state. The hand is shifted into the safe area first, then the hint is tried on four mirrored
 * sides of the shifted hand, and the least bad side is pushed inside if none has room. The caller
 * carries the chosen side into the next call.
 */
#include "narrative/HintFit.h"

#include <algorithm>

namespace kf {

UiRect SafeScreenArea(glm::vec2 screen) {
  const float y = 0.03f * screen.y;
  const float x = y + SafeSideInset(screen);
  // The margin is taken off both ends of each axis, and the size stops at zero on a tiny screen.
  return UiRect{{x, y}, glm::max(screen - 2.0f * glm::vec2(x, y), glm::vec2(0.0f))};
}

// Treats each axis alone: a span from 980 to 1030 in an area ending at 970 shifts by -60.
glm::vec2 ShiftInside(const UiRect& r, const UiRect& area) {
  glm::vec2 shift{0.0f};
  for (int a = 0; a < 2; ++a) {
    if (r.size[a] >= area.size[a])
      shift[a] = area.center()[a] - r.center()[a];
    else if (r.min[a] < area.min[a])
      shift[a] = area.min[a] - r.min[a];
    else if (r.max()[a] > area.max()[a])
      shift[a] = area.max()[a] - r.max()[a];
  }
  return shift;
}

namespace {

UiRect Moved(const UiRect& r, glm::vec2 by) { return UiRect{r.min + by, r.size}; }

bool Inside(const UiRect& r, const UiRect& area) {
  constexpr float slack = 0.01f;  // rounding of the screen mapping
  return r.min.x >= area.min.x - slack && r.min.y >= area.min.y - slack && r.max().x <= area.max().x + slack &&
         r.max().y <= area.max().y + slack;
}

}  // namespace

HintPlacement FitHandAndHint(const UiRect& hand, const UiRect& hint, const UiRect& safe, int keepSide) {
  HintPlacement out;
  out.handShift = ShiftInside(hand, safe);
  const glm::vec2 handCentre = hand.center() + out.handShift;
  // Measured between the unshifted rectangles, then mirrored about the shifted hand: an offset of
  // (80, 40) on side 1 becomes (-80, 40).
  const glm::vec2 offset = hint.center() - hand.center();
  const glm::vec2 mirror[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  auto placed = [&](int side) {
    return UiRect{handCentre + offset * mirror[side] - hint.size * 0.5f, hint.size};
  };
  const int first = std::clamp(keepSide, 0, 3);
  // Every side once, the kept one first.
  int order[4] = {first, 0, 0, 0};
  // Keeping side 2 gives the order 2, 0, 1, 3.
  for (int side = 0, n = 1; side < 4; ++side)
    if (side != first) order[n++] = side;
  for (int side : order) {
    const UiRect r = placed(side);
    if (Inside(r, safe)) {
      out.side = side;
      out.hintShift = r.min - hint.min;
      return out;
    }
  }
  // No side has room (a very small screen, a hand in a corner): the side that reaches
  // least beyond the area, pushed inside.
  int best = 0;
  float bestOver = 0;
  for (int side = 0; side < 4; ++side) {
    const glm::vec2 push = ShiftInside(placed(side), safe);
    const float over = std::abs(push.x) + std::abs(push.y);
    // The strict comparison leaves a tie with the lower side number.
    if (side == 0 || over < bestOver) best = side, bestOver = over;
  }
  const UiRect r = placed(best);
  out.side = best;
  out.fits = false;
  out.hintShift = Moved(r, ShiftInside(r, safe)).min - hint.min;
  return out;
}

}  // namespace kf
