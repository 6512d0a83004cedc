// The tutorial's hands over stage objects stay on screen: the placement rule
// on its own (which side the hint takes, how far the hand is pushed), and the
// shipped wall and chest hands under a camera that puts their target at the
// screen's edges and corners, on phones of 16:9 and 20:9, clear of the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameTest.h"
#include "narrative/HintFit.h"
#include "narrative/TutorialFinger.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "ui/IHudCover.h"

namespace kf::test {
namespace {

UiRect Box(float x, float y, float w, float h) { return UiRect{{x, y}, {w, h}}; }

bool Inside(const UiRect& r, const UiRect& area) {
  return r.min.x >= area.min.x - 0.5f && r.min.y >= area.min.y - 0.5f && r.max().x <= area.max().x + 0.5f &&
         r.max().y <= area.max().y + 0.5f;
}

bool Meet(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST(HintFit, TheSafeAreaLeavesRoomForCornersAndAWidePhonesCutOut) {
  const UiRect tv = SafeScreenArea({1920, 1080});
  EXPECT_FLOAT_EQ(tv.min.x, 32.4f);
  EXPECT_FLOAT_EQ(tv.min.y, 32.4f);
  EXPECT_FLOAT_EQ(tv.max().x, 1920 - 32.4f);
  const UiRect wide = SafeScreenArea({2400, 1080});
  EXPECT_FLOAT_EQ(wide.min.y, 32.4f);
  EXPECT_FLOAT_EQ(wide.min.x, 32.4f + 48.6f) << "a 20:9 phone's cut-out takes a side";
  EXPECT_FLOAT_EQ(wide.max().x, 2400 - 81.0f);
}

// A 1000x600 safe area at (0,0); the hand is 100x100, the pill 200x60 left of it.
TEST(HintFit, TheHintTakesTheHandsSideWithRoomAndTheHandIsPushedInside) {
  const UiRect safe = Box(0, 0, 1000, 600);
  struct Case {
    const char* what;
    UiRect hand;
    glm::vec2 hintOffset;  // pill centre from the hand's centre, as authored
    int keep;
    glm::vec2 handShift;
    int side;
    bool fits;
  } cases[] = {
      {"room where authored: nothing moves", Box(500, 300, 100, 100), {-250, 10}, 0, {0, 0}, 0, true},
      {"no room on the left: the pill goes right", Box(100, 300, 100, 100), {-250, 10}, 0, {0, 0}, 1, true},
      {"no room below: the pill goes above", Box(500, 100, 100, 100), {0, -150}, 0, {0, 0}, 2, true},
      {"a corner: mirrored both ways", Box(20, 20, 100, 100), {-250, -150}, 0, {0, 0}, 3, true},
      {"past the top right: the hand comes back in, the pill stays left of it", Box(950, 580, 100, 100),
       {-250, 10}, 0, {-50, -80}, 0, true},
      {"below the screen: the hand comes up", Box(400, -300, 100, 100), {-250, 10}, 0, {0, 300}, 0, true},
      {"the side chosen before is kept while it fits", Box(500, 300, 100, 100), {-250, 10}, 1, {0, 0}, 1, true},
      {"a kept side that no longer fits gives way", Box(800, 300, 100, 100), {-250, 10}, 1, {0, 0}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UiRect hint{c.hand.center() + c.hintOffset - glm::vec2(100, 30), {200, 60}};
    const HintPlacement p = FitHandAndHint(c.hand, hint, safe, c.keep);
    EXPECT_EQ(p.side, c.side);
    EXPECT_EQ(p.fits, c.fits);
    EXPECT_FLOAT_EQ(p.handShift.x, c.handShift.x);
    EXPECT_FLOAT_EQ(p.handShift.y, c.handShift.y);
    const UiRect hand{c.hand.min + p.handShift, c.hand.size};
    const UiRect placed{hint.min + p.hintShift, hint.size};
    EXPECT_TRUE(Inside(hand, safe));
    EXPECT_TRUE(Inside(placed, safe)) << placed.min.x << "," << placed.min.y;
    EXPECT_FALSE(Meet(hand, placed)) << "the pill stays beside the hand";
  }
}

TEST(HintFit, WithNoRoomAnywhereThePillIsPushedInsideAsFarAsItGoes) {
  // A 300-wide area: the 200-wide pill fits neither left nor right of a 100-wide hand.
  const UiRect safe = Box(0, 0, 300, 400);
  const UiRect hand = Box(100, 150, 100, 100);
  const UiRect hint{hand.center() + glm::vec2(-250, 10) - glm::vec2(100, 30), {200, 60}};
  const HintPlacement p = FitHandAndHint(hand, hint, safe);
  EXPECT_FALSE(p.fits);
  EXPECT_TRUE(Inside(UiRect{hint.min + p.hintShift, hint.size}, safe));
  // Larger than the area itself: centred on it.
  const HintPlacement big = FitHandAndHint(Box(0, 0, 500, 100), Box(0, 0, 500, 100), safe);
  EXPECT_FLOAT_EQ(big.handShift.x, -100.0f);
}

// The shipped hands in a world with a camera: the target is put at a point of the screen
// (as the camera following the hero would put it), and over a whole bob the hand and its
// pill must stay inside the safe area and apart.
class TutorialFingerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The interface module projects world-space canvases through the main camera.
    Canvas::SetWorldProjector(nullptr);
    ASSERT_TRUE(engine->AddModule(std::make_unique<UiModule>()));
    GameObject* cam = Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vec3(0, 2, -18));
    camera = cam->AddComponent<Camera>();
  }
  void TearDown() override {
    Screen::SetSize(1280, 720);
    GameTest::TearDown();
    Canvas::SetWorldProjector(nullptr);
  }
  static UiRect ScreenRect(GameObject& o) {
    glm::vec2 c[4];
    RectTransform::Of(o)->GetScreenCorners(c);
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return UiRect::FromMinMax(lo, hi);
  }
  // Puts each shipped hand at every point of kPoints on phones of both shapes and checks
  // that over a whole bob the hand and the hint stay inside the safe area less the top
  // `coveredTop` share of the screen, apart from each other.
  void CheckEverywhere(float coveredTop);
  Camera* camera = nullptr;
};

// The HUD's top row as a stand-in reports it: a fixed share of the screen's height.
class FakeCover final : public IHudCover {
 public:
  float share = 0;
  float CoveredTopHeight() const override { return share * Canvas::ScreenSize().y; }
};

// Viewport points of the hand's anchor: the middle, the four corners, the top edge, the
// right edge, and past the top right (the wall seen from the floor below).
const glm::vec2 kPoints[] = {{0.5f, 0.5f}, {0.03f, 0.97f}, {0.97f, 0.97f}, {0.03f, 0.03f}, {0.97f, 0.03f},
                             {0.5f, 0.99f}, {0.99f, 0.5f},  {1.08f, 1.06f}};

void TutorialFingerTest::CheckEverywhere(float coveredTop) {
  for (const char* name : {"FingerOnWall", "FingerOnChest"}) {
    auto t = AssetDatabase::Load<Template>(name);
    ASSERT_TRUE(t) << name;
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
      Screen::SetSize(size.x, size.y);
      UiRect safe = SafeScreenArea(glm::vec2(size));
      safe.size.y = std::min(safe.max().y, size.y * (1 - coveredTop)) - safe.min.y;
      for (glm::vec2 v : kPoints) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                     ", viewport " + std::to_string(v.x) + "," + std::to_string(v.y));
        const Vec3 at = camera->ViewportToWorldPoint(Vec3(v.x, v.y, 18.0f));
        GameObject* finger = Instantiate(*t, at, Quat(1, 0, 0, 0));
        ASSERT_TRUE(finger);
        auto* tf = finger->GetComponent<TutorialFinger>();
        ASSERT_TRUE(tf && tf->Hand && tf->Hint);
        for (int frame = 0; frame < 60; frame += 6) {  // a whole bob of 0.9 s
          Step(6);
          const UiRect hand = ScreenRect(*tf->Hand), hint = ScreenRect(*tf->Hint);
          ASSERT_TRUE(Inside(hand, safe)) << "hand " << hand.min.x << ".." << hand.max().x << ", " << hand.min.y
                                          << ".." << hand.max().y << " at phase " << tf->Phase();
          ASSERT_TRUE(Inside(hint, safe)) << "hint " << hint.min.x << ".." << hint.max().x << ", " << hint.min.y
                                          << ".." << hint.max().y;
          ASSERT_FALSE(Meet(hand, hint)) << "the hint covers the hand";
        }
        if (v == glm::vec2(0.5f, 0.5f)) {
          EXPECT_EQ(tf->HintSide(), 0) << "with room all round it keeps its side";
        }
        Destroy(finger);
        Step();
      }
    }
  }
}

TEST_F(TutorialFingerTest, TheWallAndChestHandsStayOnScreenWhereverTheCameraPutsThem) { CheckEverywhere(0); }

TEST_F(TutorialFingerTest, TheHandsAndHintsKeepBelowTheHudsTopRow) {
  FakeCover cover;
  cover.share = 0.2f;
  services().Override<IHudCover>(&cover);
  CheckEverywhere(cover.share);
}

// Paused, the menu lies over the stage (after a death, the failure panel): a hand pointing into
// it through the backdrop, among the buttons, points at nothing the player can touch. It steps aside and comes
// back, bobbing from its rest, when play goes on.
TEST_F(TutorialFingerTest, WhileTheStageIsCoveredTheHandAndHintStepAside) {
  FakeLevelRun run;
  services().Override<ILevelRun>(&run);
  for (const char* name : {"FingerOnWall", "FingerOnChest"}) {
    SCOPED_TRACE(name);
    GameObject* finger = Instantiate(*AssetDatabase::Load<Template>(name), Vec3(0, 2, 0), Quat(1, 0, 0, 0));
    auto* tf = finger->GetComponent<TutorialFinger>();
    ASSERT_TRUE(tf && tf->Hand && tf->Hint);
    Step(3);
    EXPECT_TRUE(tf->Hand->activeSelf() && tf->Hint->activeSelf());
    // Paused, then a death's failure panel (or the stage-complete screen) over the
    // stage, unpaused: the hint's pill peeked out at the panel's edge. Aside until
    // play goes on (CONTINUE).
    for (bool FakeLevelRun::*cover : {&FakeLevelRun::paused, &FakeLevelRun::covered}) {
      run.*cover = true;
      Step();
      EXPECT_FALSE(tf->Hand->activeSelf());
      EXPECT_FALSE(tf->Hint->activeSelf());
      run.*cover = false;
      Step();
      EXPECT_TRUE(tf->Hand->activeSelf() && tf->Hint->activeSelf());
    }
    // Shown again by the tutorial while paused (the menu opened over its step): still aside.
    finger->SetActive(false);
    run.paused = true;
    finger->SetActive(true);
    EXPECT_FALSE(tf->Hand->activeSelf());
    run.paused = false;
    Destroy(finger);
    Step();
  }
}

}  // namespace
}  // namespace kf::test
