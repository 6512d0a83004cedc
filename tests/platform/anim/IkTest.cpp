#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IkMath.h"
#include "platform/anim/LookAtIK.h"
#include "platform/anim/TwoBoneIK.h"

#include <glm/gtx/string_cast.hpp>

namespace kf::test {
namespace {

class IkTest : public AnimTest {
 protected:
  Vec3 HandPos() const { return hand->transform().position(); }
  float Len(GameObject* a, GameObject* b) const {
    return glm::length(a->transform().position() - b->transform().position());
  }
};

TEST_F(IkTest, TwoBoneReachesReachableTargetsWithinACentimetre) {
  struct Case {
    Vec3 target;
    Vec3 hint;
  };
  // Arm at the origin, 1 + 1 long: near, far, behind, above, across, almost straight.
  const Case cases[] = {{{0.5f, -1.2f, 0.3f}, {0, -1, 1}},  {{1.2f, 1.2f, 0}, {0, 0, 1}},
                        {{0, -0.8f, -1.5f}, {0, 1, 0}},     {{0, 1.9f, 0}, {1, 0, 0}},
                        {{-1.0f, 0.1f, 0.4f}, {0, -1, 0}},  {{0, 0, 1.98f}, {0, 1, 0}},
                        {{0.3f, -0.3f, 0.2f}, {0, 0, 1}}};
  for (auto& c : cases) {
    SCOPED_TRACE(glm::to_string(c.target));
    arm->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    fore->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    SolveTwoBone(arm->transform(), fore->transform(), hand->transform(), c.target, &c.hint, 1);
    EXPECT_LT(glm::length(HandPos() - c.target), 0.01f);
    EXPECT_NEAR(Len(arm, fore), 1, 1e-4f);
    EXPECT_NEAR(Len(fore, hand), 1, 1e-4f);
    // The elbow bends towards the hint's side.
    Vec3 dir = glm::normalize(c.target);
    Vec3 elbow = fore->transform().position();
    Vec3 hintSide = c.hint - dir * glm::dot(c.hint, dir);
    EXPECT_GE(glm::dot(elbow - dir * glm::dot(elbow, dir), hintSide), -1e-4f);
  }
}

TEST_F(IkTest, OutOfReachStretchesTowardsTheTarget) {
  Vec3 target(3, 3, 0);
  SolveTwoBone(arm->transform(), fore->transform(), hand->transform(), target, nullptr, 1);
  EXPECT_NEAR(glm::length(HandPos()), 2, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(HandPos()), glm::normalize(target)), 0.9999f);
}

TEST_F(IkTest, ComponentWeightAndEnable) {
  auto* target = Create("Target");
  target->transform().SetPosition(Vec3(1, -1, 0));
  auto* ik = root->AddComponent<TwoBoneIK>();
  ik->root = Ref<Transform>(&arm->transform());
  ik->mid = Ref<Transform>(&fore->transform());
  ik->tip = Ref<Transform>(&hand->transform());
  ik->target = Ref<Transform>(&target->transform());
  const Vec3 rest = HandPos();

  ik->weight = 0;
  Step(1);
  EXPECT_LT(glm::length(HandPos() - rest), 1e-5f);
  ik->weight = 1;
  Step(1);
  EXPECT_LT(glm::length(HandPos() - Vec3(1, -1, 0)), 0.01f);

  // Disabled, the solver leaves whatever pose the bones get.
  ik->SetEnabled(false);
  arm->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  fore->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  Step(1);
  EXPECT_LT(glm::length(HandPos() - rest), 1e-5f);
}

TEST_F(IkTest, SolversRunAfterTheAnimatorPoses) {
  // The clip swings the arm every frame; the solver must still win.
  PutClip("Swing", R"({"length": 1, "loop": true, "curves": [
    {"path": "Arm", "rotation": [[0, [0, 0, 0]], [0.5, [60, 0, 0]], [1, [0, 0, 0]]]}]})");
  AddAnimator(R"({"layers": [{"states": [{"name": "S", "clip": "Swing"}]}]})");
  auto* ik = hand->AddComponent<TwoBoneIK>();  // below the animator: it runs in the animator's pass
  ik->root = Ref<Transform>(&arm->transform());
  ik->mid = Ref<Transform>(&fore->transform());
  ik->tip = Ref<Transform>(&hand->transform());
  ik->SetTargetPosition(Vec3(0.8f, -0.6f, 0.5f));
  for (int i = 0; i < 20; ++i) {
    Step(1);
    EXPECT_LT(glm::length(HandPos() - Vec3(0.8f, -0.6f, 0.5f)), 0.01f) << "frame " << i;
  }
}

TEST_F(IkTest, LookAtPointsTheAxisAndRespectsTheLimit) {
  auto* head = Create("Head");
  auto* look = head->AddComponent<LookAtIK>();
  look->bone = Ref<Transform>(&head->transform());
  look->SetTargetPosition(Vec3(5, 0, 5));
  Step(1);
  EXPECT_GT(glm::dot(head->transform().forward(), glm::normalize(Vec3(1, 0, 1))), 0.9999f);

  head->transform().SetRotation(Quat(1, 0, 0, 0));
  look->maxAngle = 20;
  Step(1);
  float angle = glm::degrees(std::acos(std::clamp(glm::dot(head->transform().forward(), Vec3(0, 0, 1)), -1.0f, 1.0f)));
  EXPECT_NEAR(angle, 20, 0.1f);
}

TEST_F(IkTest, AnimatorRightHandGoalUsesTheRig) {
  // A humanoid arm found by bone names.
  auto* chest = scene().CreateObject("Chest", &root->transform());
  auto* upper = scene().CreateObject("RightUpperArm", &chest->transform());
  auto* lower = scene().CreateObject("RightLowerArm", &upper->transform());
  auto* rhand = scene().CreateObject("RightHand", &lower->transform());
  chest->transform().SetLocalPosition(Vec3(0, 1.4f, 0));
  upper->transform().SetLocalPosition(Vec3(0.2f, 0, 0));
  lower->transform().SetLocalPosition(Vec3(0, -0.3f, 0));
  rhand->transform().SetLocalPosition(Vec3(0, -0.3f, 0));
  root->AddComponent<HumanoidRig>();
  PutClip("Idle", HoldArmX(0, 1, true));
  Animator* a = AddAnimator(R"({"layers": [{"states": [{"name": "Idle", "clip": "Idle"}]}]})");
  Vec3 goal(0.6f, 1.5f, 0.2f);
  int raised = 0;
  a->onAnimatorIK.Add([&](int) {
    ++raised;
    a->SetIKPosition(IKGoal::RightHand, goal);
    a->SetIKPositionWeight(IKGoal::RightHand, 1);
  });
  Step(2);
  EXPECT_EQ(raised, 2);
  EXPECT_LT(glm::length(rhand->transform().position() - goal), 0.01f);
}

}  // namespace
}  // namespace kf::test
