// The ragdoll rig with real bodies: kinematic while animated, taking over
// with the character's motion or a blow, and getting up again.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/assets/Instantiate.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/RagdollGetUp.h"
#include "platform/anim/RagdollRig.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/assets/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"

namespace kf::test {
namespace {

class RagdollTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAnimationAssetKinds();
    engine->AddModule(std::make_unique<PhysicsModule>());
    PutClip("RagIdle", R"({"length": 1, "loop": true, "curves": [
      {"path": "Hips", "position": [[0, [0, 0.95, 0]], [0.5, [0, 0.9, 0]], [1, [0, 0.95, 0]]]}]})");
    PutClip("RagGetUp", R"({"length": 1, "curves": [
      {"path": "Hips", "position": [[0, [0, 0.15, 0]], [1, [0, 0.95, 0]]]},
      {"path": "Hips", "rotation": [[0, [-90, 0, 0]], [1, [0, 0, 0]]]}]})");
    auto rig = std::dynamic_pointer_cast<Template>(AssetDatabase::Load("rig", "HumanoidRagdoll"));
    ASSERT_TRUE(rig);
    character = Instantiate(*rig);
    animator = character->GetComponent<Animator>();
    ragdoll = character->GetComponent<RagdollRig>();
    getUp = character->GetComponent<RagdollGetUp>();
    ASSERT_TRUE(animator && ragdoll && getUp);
    animator->SetController(MakeController(R"({"layers": [{"states": [
      {"name": "Idle", "clip": "RagIdle"},
      {"name": "GetUp", "clip": "RagGetUp", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]},
      {"name": "GetUpFront", "clip": "RagGetUp", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]}]}]})"));
    hips = character->GetComponentInChildren<HumanoidRig>()->hips.get();
    ASSERT_TRUE(hips);
    hipsBody = hips->gameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(hipsBody);
  }
  void Floor() {
    auto* floor = Create("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->transform().SetLocalScale(Vec3(40, 1, 40));
    floor->AddComponent<BoxCollider>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.02);
  }

  GameObject* character = nullptr;
  Animator* animator = nullptr;
  RagdollRig* ragdoll = nullptr;
  RagdollGetUp* getUp = nullptr;
  Transform* hips = nullptr;
  Rigidbody* hipsBody = nullptr;
};

TEST_F(RagdollTest, OneKinematicBodyPerMainBoneJoinedWithLimits) {
  EXPECT_EQ(ragdoll->bodies.size(), 11u);
  for (auto& b : ragdoll->bodies) EXPECT_TRUE(b->isKinematic()) << b->gameObject().name;
  auto joints = character->GetComponentsInChildren<CharacterJoint>();
  EXPECT_EQ(joints.size(), 10u);
  for (auto* j : joints) {
    EXPECT_TRUE(j->connectedBody) << j->gameObject().name;
    EXPECT_LT(j->lowTwistLimit, j->highTwistLimit) << j->gameObject().name;
  }
  // Animated, the bodies follow the bones. A kinematic body takes its bone's
  // pose at the next physics step, so it may trail the animation by one frame.
  Steps(20);
  EXPECT_LT(glm::length(hipsBody->position() - hips->position()), 5e-3f);
  EXPECT_LT(hips->position().y, 0.95f);
}

TEST_F(RagdollTest, TakingOverKeepsTheBodysVelocity) {
  auto* ik = character->AddComponent<TwoBoneIK>();
  Steps(5);
  const Vec3 v(4, 2, 0), w(0, 0, 1.5f);
  const Vec3 pivot = hips->position();
  ragdoll->TakeOver(v, w);
  EXPECT_TRUE(ragdoll->active());
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(ik->enabled());  // a solver left on would fight the bodies
  // Each part moves as its point of the turning body does.
  for (auto& b : ragdoll->bodies) {
    EXPECT_FALSE(b->isKinematic());
    Vec3 expected = v + glm::cross(w, b->worldCenterOfMass() - pivot);
    EXPECT_LT(glm::length(b->velocity() - expected), 1e-3f) << b->gameObject().name;
    EXPECT_LT(glm::length(b->angularVelocity() - w), 1e-3f) << b->gameObject().name;
  }
  // The joints and contacts inside the body cannot change its momentum: the
  // whole ragdoll flies on with the velocity it had, under gravity.
  auto momentum = [&] {
    Vec3 p(0.0f);
    float m = 0;
    for (auto& b : ragdoll->bodies) {
      p += b->mass() * b->velocity();
      m += b->mass();
    }
    return p / m;
  };
  Steps(10);
  EXPECT_NEAR(momentum().x, v.x, 0.1f);
  EXPECT_NEAR(momentum().y, v.y - 9.81f * 0.2f, 0.15f);
  ragdoll->EnableSolvers();
  EXPECT_TRUE(ik->enabled());
}

TEST_F(RagdollTest, AnImpulsePushesTheBodyAway) {
  Steps(5);
  const Vec3 start = hips->position();
  ragdoll->TakeOverWithImpulse(Vec3(6, 0, 0));
  Steps(10);
  EXPECT_GT(hips->position().x - start.x, 0.3f);
  EXPECT_LT(hips->position().y, start.y);  // and it falls
}

TEST_F(RagdollTest, FallsAndGetsUpIntoTheAnimation) {
  Floor();
  Steps(5);
  ragdoll->TakeOver(Vec3(-1, 0, 0));
  Steps(100);
  EXPECT_LT(hips->position().y, 0.45f) << "lying";
  for (auto& b : ragdoll->bodies) EXPECT_GT(b->position().y, -0.1f) << b->gameObject().name << " fell through";

  ASSERT_TRUE(getUp->StartGetUp());
  EXPECT_FALSE(ragdoll->active());
  for (auto& b : ragdoll->bodies) EXPECT_TRUE(b->isKinematic());
  EXPECT_TRUE(animator->enabled());
  Steps(1);
  EXPECT_TRUE(getUp->blending());
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(getUp->lastFaceDown() ? "GetUpFront" : "GetUp"));
  Steps(80);
  EXPECT_FALSE(getUp->blending());
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
  EXPECT_GT(hips->localPosition().y, 0.85f);
  // The bodies follow the standing bones again.
  EXPECT_LT(glm::length(hipsBody->position() - hips->position()), 5e-3f);  // one frame behind at most
}

}  // namespace
}  // namespace kf::test
