// The get-up blend on transforms alone (the bodies are covered with physics in RagdollTest).
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/RagdollGetUp.h"

namespace kf::test {
namespace {

class GetUpTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    hips = scene().CreateObject("Hips", &root->transform());
    arm->transform().SetParent(&hips->transform(), false);
    PutClip("Stand", R"({"length": 1, "curves": [
      {"path": "Hips", "position": [[0, [0, 0.2, 0]], [1, [0, 0.9, 0]]]},
      {"path": "Hips", "rotation": [[0, [-90, 0, 0]], [1, [0, 0, 0]]]},
      {"path": "Hips/Arm", "rotation": [[0, [0, 0, 0]]]}]})");
    animator = AddAnimator(R"({"layers": [{"states": [{"name": "Idle"}, {"name": "GetUp", "clip": "Stand"},
                                                       {"name": "GetUpFront", "clip": "Stand"}]}]})");
    root->AddComponent<HumanoidRig>();
    getUp = root->AddComponent<RagdollGetUp>();
    getUp->blendTime = 0.5f;
    getUp->getUpFaceDownState = "GetUpFront";
  }
  void LieDown(float hipsX, float armX) {
    animator->SetEnabled(false);  // the ragdoll had the body
    hips->transform().SetLocalPosition(Vec3(0.3f, 0.1f, 0));
    hips->transform().SetLocalEulerAngles(Vec3(hipsX, 0, 0));
    arm->transform().SetLocalEulerAngles(Vec3(armX, 0, 0));
  }
  GameObject* hips = nullptr;
  Animator* animator = nullptr;
  RagdollGetUp* getUp = nullptr;
};

TEST_F(GetUpTest, BlendsFromTheLyingPoseIntoTheAnimation) {
  LieDown(-90, 70);
  const Quat lyingArm = arm->transform().localRotation();
  int finished = 0;
  getUp->blendFinished.Add([&] { ++finished; });
  ASSERT_TRUE(getUp->StartGetUp());
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(getUp->lastFaceDown());
  animator->Evaluate(0.01f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "GetUp");
  // Almost all lying pose at first: no snap.
  EXPECT_GT(std::abs(glm::dot(arm->transform().localRotation(), lyingArm)), 0.999f);
  EXPECT_NEAR(hips->transform().localPosition().x, 0.3f, 0.01f);
  animator->Evaluate(0.24f);
  float halfway = glm::degrees(glm::angle(arm->transform().localRotation()));
  EXPECT_GT(halfway, 20);
  EXPECT_LT(halfway, 50);
  animator->Evaluate(0.3f);
  EXPECT_FALSE(getUp->blending());
  EXPECT_EQ(finished, 1);
  // From now on the animation alone.
  EXPECT_LT(glm::degrees(glm::angle(arm->transform().localRotation())), 0.01f);
  EXPECT_NEAR(hips->transform().localPosition().x, 0, 1e-5f);
}

TEST_F(GetUpTest, FaceDownPicksItsOwnState) {
  LieDown(90, 0);  // belly to the floor
  ASSERT_TRUE(getUp->StartGetUp());
  EXPECT_TRUE(getUp->lastFaceDown());
  animator->Evaluate(0.01f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "GetUpFront");
}

}  // namespace
}  // namespace kf::test
