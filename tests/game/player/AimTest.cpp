// The aim vector pipeline of one aiming frame, without the world: the drag,
// the minimum and maximum force, the contact clamps and the breakable assist.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "player/HoverJump.h"

namespace kf {
namespace {

constexpr float kMin = 300, kMax = 500;

class AimTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    aim = std::make_unique<HoverJump>(2000.0f);
    aim->SetForce(kMin, kMax);
    aim->StartAt(start);
  }
  AimFrameInput Frame(glm::vec2 drag) const {
    AimFrameInput in;
    in.pointer = start + drag;
    in.scaledDeltaTime = 0.01f;
    return in;
  }
  glm::vec2 start{640, 360};
  std::unique_ptr<HoverJump> aim;
};

struct DragCase {
  const char* name;
  glm::vec2 drag;
  std::optional<glm::vec3> normal;
  glm::vec3 want;  // the launch velocity
};

TEST_F(AimTest, DragTable) {
  const float s = HoverJump::ForceToVelocity;
  const DragCase cases[] = {
      // No drag: straight up at the minimum force.
      {"no drag", {0, 0}, std::nullopt, {0, kMin * s, 0}},
      // A tiny drag below 4 units after adding the minimum is impossible; a 100 px drag right
      // gives 100 + 300 = 400 along it.
      {"drag right", {100, 0}, std::nullopt, {400 * s, 0, 0}},
      // 300 px + 300 exceeds the maximum: clamped to 500.
      {"clamped to max", {0, 300}, std::nullopt, {0, kMax * s, 0}},
      // Standing on a floor, down-left becomes horizontal left (the vertical part is removed)...
      // (-300, -400) + 300 along it = (-480, -640): the floor keeps (-480, 0).
      {"floor clamp", {-300, -400}, glm::vec3(0, 1, 0), {-480 * s, 0, 0}},
      // ...and the clamp then keeps the length at least the minimum, along what is left.
      {"floor clamp short", {-6, -80}, glm::vec3(0, 1, 0), {-kMin * s, 0, 0}},
      // Pressed against a wall on the right (normal -1, 0, 0): dragging right keeps only y.
      // (240, 180) + 300 along it = (480, 360): the wall keeps (0, 360).
      {"right wall", {240, 180}, glm::vec3(-1, 0, 0), {0, 360 * s, 0}},
      // A wall on the left keeps a drag to the right untouched.
      {"left wall, aim away", {80, 60}, glm::vec3(1, 0, 0), {(100 + kMin) * 0.8f * s, (100 + kMin) * 0.6f * s, 0}},
      // Under a ceiling (normal 0, -1, 0) the upward part goes.
      {"ceiling", {-80, 60}, glm::vec3(0, -1, 0), {-(100 + kMin) * 0.8f * s, 0, 0}},
      // Normals as the physics engine reports them on a stage's main floor and walls.
      {"floor, measured", {-300, -400}, glm::vec3(2.445e-6f, 1, -7.6e-8f), {-480 * s, 0, 0}},
      {"floor, noisier", {300, -400}, glm::vec3(-1e-5f, 0.99999f, 0), {480 * s, 0, 0}},
      {"right wall, measured", {240, 180}, glm::vec3(-1, 3e-6f, 0), {0, 360 * s, 0}},
      // A sloped contact clamps nothing.
      {"slope", {0, -100}, glm::normalize(glm::vec3(0.5f, 1, 0)), {0, -(100 + kMin) * s, 0}},
  };
  for (const auto& c : cases) {
    aim->StartAt(start);
    AimFrameInput in = Frame(c.drag);
    in.contactNormal = c.normal;
    aim->AimStep(in);
    const glm::vec3 f = aim->GetTrajectory();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], c.want[k], 1e-3f) << c.name << " axis " << k;
  }
}

TEST_F(AimTest, ContactClampThatRemovesEverythingGivesZeroForce) {
  // Straight down while standing: nothing is left, and a zero aim launches with zero velocity.
  AimFrameInput in = Frame({0, -50});
  in.contactNormal = glm::vec3(0, 1, 0);
  aim->AimStep(in);
  EXPECT_EQ(aim->GetTrajectory(), glm::vec3(0));
}

TEST_F(AimTest, AssistTurnsTowardBreakableFollowsFingerAndSnapsBack) {
  AimFrameInput in = Frame({100, 0});  // aim right at 400
  aim->AimStep(in);
  ASSERT_FALSE(aim->magnet());

  // The last path crossed a breakable straight above the hero.
  in.assist = AimFrameInput::Assist::Hit;
  in.heroPosition = glm::vec3(0);
  in.breakableCenter = glm::vec3(0, 10, 0);
  in.scaledDeltaTime = 0.1f;  // may move 200 aim units this frame
  aim->AimStep(in);
  EXPECT_TRUE(aim->magnet());
  glm::vec3 d = aim->dirFlyChanged();
  // Moved 200 units as points from (400, 0) toward (0, 400).
  const glm::vec3 expected = glm::vec3(400, 0, 0) + glm::normalize(glm::vec3(-400, 400, 0)) * 200.0f;
  EXPECT_NEAR(d.x, expected.x, 1e-2f);
  EXPECT_NEAR(d.y, expected.y, 1e-2f);

  // Enough frames point it at the breakable; the launch speed stays within the limits.
  for (int i = 0; i < 10; ++i) aim->AimStep(in);
  d = aim->dirFlyChanged();
  EXPECT_NEAR(d.x / glm::length(d), 0, 1e-3f);
  EXPECT_GT(d.y, 0);
  const float speed = glm::length(aim->GetTrajectory());
  EXPECT_GE(speed, kMin * HoverJump::ForceToVelocity - 1e-3f);
  EXPECT_LE(speed, kMax * HoverJump::ForceToVelocity + 1e-3f);

  // Moving the finger still shifts the steered aim, by the finger's movement since the last frame.
  const glm::vec3 steered = aim->dirFlyChanged();
  in.pointer += glm::vec2(0, 50);
  in.scaledDeltaTime = 0;  // no further pull this frame
  aim->AimStep(in);
  const glm::vec2 raw = glm::vec2(100, 50) + glm::normalize(glm::vec2(100, 50)) * kMin;
  const glm::vec2 before = glm::vec2(400, 0);
  EXPECT_NEAR(aim->dirFlyChanged().x, steered.x + raw.x - before.x, 1e-2f);
  EXPECT_NEAR(aim->dirFlyChanged().y, steered.y + raw.y - before.y, 1e-2f);

  // The path no longer crosses it: the assist lets go, and the next frame uses the raw drag.
  in.assist = AimFrameInput::Assist::Miss;
  aim->AimStep(in);
  EXPECT_FALSE(aim->magnet());
  aim->AimStep(in);
  EXPECT_NEAR(aim->dirFlyChanged().x, raw.x, 1e-2f);
  EXPECT_NEAR(aim->dirFlyChanged().y, raw.y, 1e-2f);
}

TEST_F(AimTest, AssistFlagKeepsItsValueWhenThereIsNoPathToTest) {
  AimFrameInput in = Frame({100, 0});
  in.assist = AimFrameInput::Assist::Hit;
  in.breakableCenter = glm::vec3(0, 10, 0);
  aim->AimStep(in);
  ASSERT_TRUE(aim->magnet());
  in.assist = AimFrameInput::Assist::NotTested;
  aim->AimStep(in);
  EXPECT_TRUE(aim->magnet());
}

TEST_F(AimTest, PointsStartQuarterBelowTheHeroAndFollowTheForce) {
  aim->AimStep(Frame({0, 0}));  // straight up at 15 units per second
  aim->BuildPoints(glm::vec3(2, 3, 0));
  ASSERT_TRUE(aim->points());
  const auto& p = *aim->points();
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p[0], glm::vec3(2, 2.75f, 0));
  EXPECT_NEAR(p[1].y, 2.75f + (15.0f - 9.81f * 0.05f) * 0.05f, 1e-4f);
  EXPECT_FLOAT_EQ(p[9].x, 2.0f);
}

TEST(AimMaths, ApproximatelyUsesATinyRelativeTolerance) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(0.0f, 1e-8f));
  EXPECT_FALSE(Approximately(0.0f, 1e-3f));
  EXPECT_FALSE(Approximately(-1.0f, -0.999f));
}

}  // namespace
}  // namespace kf
