// Rect layout and canvas scaling: where widgets land on screen.
#include "UiTestKit.h"
#include "platform/ui/Button.h"

namespace kf::test {
namespace {

class LayoutTest : public UiTest {};

struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, pos, size;
  glm::vec2 screenMin, screenMax;  // expected at 1280x720 (2/3 of 1920x1080)
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceRectsOnScreen) {
  const LayoutCase cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {540, 310}, {740, 410}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 60}, {150, 90}, {20, 40}, {120, 100}},
      {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {150, 150}, {1160, 600}, {1260, 700}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -60}, {20, 20}, {1260, 700}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 640}, {1280, 720}},
  };
  Canvas* canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = MakeRect(canvas, c.name, {0, 0}, c.pos, c.size);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    glm::vec2 corners[4];
    rt->GetScreenCorners(corners);
    EXPECT_NEAR(corners[0].x, c.screenMin.x, 0.01f);
    EXPECT_NEAR(corners[0].y, c.screenMin.y, 0.01f);
    EXPECT_NEAR(corners[2].x, c.screenMax.x, 0.01f);
    EXPECT_NEAR(corners[2].y, c.screenMax.y, 0.01f);
  }
}

TEST_F(LayoutTest, CanvasMatchesHeightOnEveryLandscapeScreen) {
  struct Screen_ {
    int w, h;
    float scale;
    glm::vec2 canvasSize;
  } screens[] = {{1280, 720, 720.0f / 1080.0f, {1920, 1080}}, {2400, 1080, 1.0f, {2400, 1080}}, {1920, 1080, 1.0f, {1920, 1080}}};
  Canvas* canvas = MakeCanvas();
  RectTransform* right = MakeRect(canvas, "RightEdgeButton", {1, 0.5f}, {-100, 0}, {200, 200});
  for (auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    EXPECT_NEAR(canvas->EffectiveScale(), s.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, s.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas->size().y, s.canvasSize.y, 0.01f);
    // Anchored to the right edge: flush with it on a wide phone too.
    glm::vec2 c[4];
    right->GetScreenCorners(c);
    EXPECT_NEAR(c[2].x, static_cast<float>(s.w), 0.01f);
    EXPECT_NEAR(c[2].y - c[0].y, 200 * s.scale, 0.01f);
  }
}

TEST_F(LayoutTest, NestedScaleAndRotationCarryToChildrenAndHitTests) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 300});
  panel->transform().SetLocalScale({2, 2, 1});
  RectTransform* child = MakeRect(panel, "Child", {1, 1}, {-50, -50}, {100, 100});
  // Panel is 1200x600 canvas units around the centre; the child sits in its top-right corner.
  glm::vec2 c[4];
  child->GetScreenCorners(c);
  EXPECT_NEAR(c[2].x, 640 + 400, 0.01f);  // (1920/2 + 600) * 2/3
  EXPECT_NEAR(c[2].y, 360 + 200, 0.01f);
  EXPECT_TRUE(child->ContainsScreenPoint({990, 510}));
  EXPECT_FALSE(child->ContainsScreenPoint({900, 400}));

  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn counter-clockwise
  child->GetScreenCorners(c);
  // The top-right corner of the panel goes to its top-left.
  EXPECT_NEAR(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), 640 - 100, 0.01f);
  EXPECT_NEAR(std::max({c[0].y, c[1].y, c[2].y, c[3].y}), 360 + 200, 0.01f);
}

TEST_F(LayoutTest, SetScreenPositionMovesThePivotThere) {
  Canvas* canvas = MakeCanvas();
  RectTransform* coin = MakeRect(canvas, "Coin", {0, 1}, {100, -100}, {80, 80});
  coin->SetScreenPosition({300, 200});
  EXPECT_NEAR(coin->screenPivot().x, 300, 0.01f);
  EXPECT_NEAR(coin->screenPivot().y, 200, 0.01f);
  EXPECT_NEAR(coin->screenCenter().x, 300, 0.01f);
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

class SafeSidesTest : public UiTest {};

// A rect with safeSides lays out in its parent less the camera cut-out's strip at each
// side: a piece at an edge moves in by the strip, a centred one stays, a stretched one
// narrows; on screens up to 19:10 nothing moves. The strip is 4.5% of the height.
TEST_F(SafeSidesTest, EdgePiecesMoveInByTheStripOnlyOnScreensWiderThan19By10) {
  struct Case {
    glm::ivec2 screen;
    float strip;  // screen pixels at each side
  } screens[] = {{{1920, 1080}, 0}, {{2040, 1080}, 0}, {{2400, 1080}, 48.6f}, {{1600, 720}, 32.4f}};
  struct Piece {
    const char* name;
    glm::vec2 anchorMin, anchorMax;
    float pos, size;   // canvas units (x); size 0 with a stretch means the whole span
    float edge;        // the piece's distance to the screen's left (-1: right) edge without the strip, canvas units
    int moves;         // +1 in from the left, -1 in from the right, 0 stays, 2 narrows
  } pieces[] = {
      {"left", {0, 0.5f}, {0, 0.5f}, 100, 160, 20, +1},
      {"right", {1, 0.5f}, {1, 0.5f}, -100, 160, 20, -1},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, 0, 160, 0, 0},
      {"stretched", {0, 0}, {1, 1}, 0, 0, 0, 2},
  };
  Canvas* canvas = MakeCanvas();
  std::vector<RectTransform*> rects;
  for (const Piece& p : pieces) {
    RectTransform* rt = MakeRect(canvas, p.name, {0, 0}, {p.pos, 0}, {p.size, 100});
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->safeSides = true;
    rects.push_back(rt);
  }
  for (const Case& s : screens) {
    SCOPED_TRACE(std::to_string(s.screen.x) + "x" + std::to_string(s.screen.y));
    Screen::SetSize(s.screen.x, s.screen.y);
    const float unit = static_cast<float>(s.screen.y) / 1080.0f, w = static_cast<float>(s.screen.x);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const Piece& p = pieces[i];
      SCOPED_TRACE(p.name);
      glm::vec2 c[4];
      rects[i]->GetScreenCorners(c);
      switch (p.moves) {
        case +1: EXPECT_NEAR(c[0].x, p.edge * unit + s.strip, 0.01f); break;
        case -1: EXPECT_NEAR(c[2].x, w - p.edge * unit - s.strip, 0.01f); break;
        case 0: EXPECT_NEAR((c[0].x + c[2].x) / 2, w / 2, 0.01f); break;
        default:
          EXPECT_NEAR(c[0].x, s.strip, 0.01f);
          EXPECT_NEAR(c[2].x, w - s.strip, 0.01f);
      }
    }
  }
}

// A tap follows the piece: on a 20:9 phone the strip where a left-edge button stood is no
// longer the button, the button's new place is.
TEST_F(SafeSidesTest, TapsFollowThePieceOutOfTheStrip) {
  Canvas* canvas = MakeCanvas();
  auto* button = MakeWidget<Button>(canvas, "Pause", {0, 1}, {80, -80}, {80, 80});
  RectTransform::Of(button->gameObject())->safeSides = true;
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Screen::SetSize(2400, 1080);
  Step();
  Tap({45, 1000});  // inside the strip, where the button's left edge stood
  EXPECT_EQ(clicks, 0);
  Tap({48.6f + 80, 1000});  // its centre now
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kf::test
