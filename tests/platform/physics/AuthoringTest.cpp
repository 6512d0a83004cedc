// Physics as authored data and engine plumbing: templates, material assets,
// joints, objects kept across scene loads.
#include <unistd.h>

#include <filesystem>

#include "PhysicsFixture.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterJoint.h"

namespace kf::test {
namespace {

class AuthoringTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("kf_physics_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "physics");
    oldRoot_ = AssetDatabase::Root();
    AssetDatabase::SetRoot(dir_.string());
  }
  void TearDown() override {
    AssetDatabase::SetRoot(oldRoot_);
    std::filesystem::remove_all(dir_);
    PhysicsTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) { ASSERT_TRUE(Files::WriteAll((dir_ / rel).string(), text)); }
  std::filesystem::path dir_;
  std::string oldRoot_;
};

TEST_F(AuthoringTest, MaterialAssetsLoadByNameAndBrokenOnesAreRefused) {
  Write("physics/Rubber.json", R"({"//": "bouncy", "dynamicFriction": 0.8, "staticFriction": 0.9,
      "bounciness": 0.7, "frictionCombine": "Maximum", "bounceCombine": 3})");
  Write("physics/Typo.json", R"({"dynamicFriction": 0.8, "bouncyness": 0.7})");
  Write("physics/Wild.json", R"({"bounciness": 4, "staticFriction": -1})");
  auto m = AssetDatabase::Load<PhysicMaterial>("Rubber");
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->staticFriction, 0.9f);
  EXPECT_EQ(m->frictionCombine, PhysicMaterialCombine::Maximum);
  EXPECT_EQ(m->bounceCombine, PhysicMaterialCombine::Maximum);
  LogCapture log;
  EXPECT_FALSE(AssetDatabase::Load<PhysicMaterial>("Typo"));
  EXPECT_TRUE(log.Contains("bouncyness", LogLevel::Error));
  auto wild = AssetDatabase::Load<PhysicMaterial>("Wild");
  ASSERT_TRUE(wild);  // clamped to what the solver can take
  EXPECT_FLOAT_EQ(wild->bounciness, 1.0f);
  EXPECT_FLOAT_EQ(wild->staticFriction, 0.0f);
}

TEST_F(AuthoringTest, ATemplateBuildsAWorkingBody) {
  Write("physics/Slick.json", R"({"dynamicFriction": 0, "staticFriction": 0, "frictionCombine": "Minimum"})");
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "Hero", "layer": "Player", "position": [0, 3, 0],
      "components": [
        {"type": "Rigidbody", "mass": 2, "constraints": 120, "collisionDetectionMode": "Continuous"},
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "direction": 1, "center": [0, 0.1, 0],
         "material": "Slick"}],
      "children": [{"name": "Feet", "position": [0, -0.9, 0],
        "components": [{"type": "SphereCollider", "radius": 0.2, "isTrigger": true}]}]}]})",
                              "hero", error);
  ASSERT_TRUE(t) << error;
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
  GameObject* hero = Instantiate(*t);
  ASSERT_TRUE(hero);
  auto* rb = hero->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->constraints(), 120);
  EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
  auto* cap = hero->GetComponent<CapsuleCollider>();
  EXPECT_EQ(cap->sharedMaterial()->assetName(), "Slick");
  EXPECT_EQ(cap->attachedRigidbody(), rb);
  Steps(100);
  // It rests with the capsule's bottom on the floor: centre 0.1 up, half height 0.9.
  EXPECT_NEAR(hero->transform().position().y, 0.8f, 0.03f);
  // The trigger at the feet rides along and is not solid.
  Collider* feet = hero->transform().Find("Feet")->gameObject().GetComponent<Collider>();
  EXPECT_EQ(feet->attachedRigidbody(), rb);
  EXPECT_TRUE(Physics::CheckSphere(feet->WorldCenter(), 0.05f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
  // A frictionless hero slides on and on.
  rb->SetVelocity(Vec3(3, 0, 0));
  Steps(50);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 0.05f);
}

TEST_F(AuthoringTest, NonsenseSizesAreLoggedAndMadeHarmless) {
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "Odd", "position": [0, 2, 0], "components": [
      {"type": "CapsuleCollider", "radius": -1, "height": 2, "direction": 7},
      {"type": "SphereCollider", "radius": 0},
      {"type": "Rigidbody", "mass": -5}]}]})",
                              "odd", error);
  ASSERT_TRUE(t) << error;
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
  LogCapture log;
  GameObject* odd = Instantiate(*t);
  EXPECT_TRUE(log.Contains("not a positive number", LogLevel::Error));
  const Bounds b = odd->GetComponent<CapsuleCollider>()->bounds();  // an unknown axis reads as Y
  EXPECT_TRUE(std::isfinite(b.size().y));
  Steps(100);
  const Vec3 p = odd->transform().position();
  EXPECT_TRUE(std::isfinite(p.y));
  EXPECT_NEAR(p.y, 1.0f, 0.1f);  // stands on the floor on its 2-unit capsule
}

TEST_F(PhysicsTest, JointsHoldARagdollTogether) {
  // Upper arm hangs from a fixed point; the lower arm hangs from the upper arm.
  GameObject* upper = Object("Upper", Vec3(0, 5, 0));
  upper->AddComponent<CapsuleCollider>()->SetHeight(1.0f);
  upper->GetComponent<CapsuleCollider>()->SetRadius(0.15f);
  upper->AddComponent<Rigidbody>();
  auto* shoulder = upper->AddComponent<CharacterJoint>();
  shoulder->anchor = Vec3(0, 0.5f, 0);
  GameObject* lower = Object("Lower", Vec3(0, 4, 0));
  lower->AddComponent<CapsuleCollider>()->SetHeight(1.0f);
  lower->GetComponent<CapsuleCollider>()->SetRadius(0.15f);
  lower->AddComponent<Rigidbody>();
  auto* elbow = lower->AddComponent<CharacterJoint>();
  elbow->connectedBody = Ref<Rigidbody>(upper->GetComponent<Rigidbody>());
  elbow->anchor = Vec3(0, 0.5f, 0);
  // Kick the lower arm sideways; the chain swings but stays joined.
  lower->GetComponent<Rigidbody>()->SetVelocity(Vec3(4, 0, 1));
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    const Vec3 shoulderPoint = upper->transform().TransformPoint(Vec3(0, 0.5f, 0));
    const Vec3 elbowOnUpper = upper->transform().TransformPoint(Vec3(0, -0.5f, 0));
    const Vec3 elbowOnLower = lower->transform().TransformPoint(Vec3(0, 0.5f, 0));
    ASSERT_LT(glm::length(shoulderPoint - Vec3(0, 5.5f, 0)), 0.05f) << i;
    ASSERT_LT(glm::length(elbowOnUpper - elbowOnLower), 0.05f) << i;
  }
  // Switched off, the lower arm falls away.
  elbow->SetEnabled(false);
  Steps(40);
  EXPECT_LT(lower->transform().position().y, 2.5f);
}

// A hero-like rig: the body's capsule carries kinematic bone bodies that follow it,
// until they take over as a ragdoll that falls on its own, still joined.
TEST_F(PhysicsTest, NestedBoneBodiesFollowThenTakeOver) {
  Physics::IgnoreLayerCollision(Layers::NameToLayer("Player"), Layers::NameToLayer("PlayerRagdoll"));
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 4));
  GameObject* hero = Capsule("Hero", Vec3(0, 3, 0));
  auto bone = [&](const char* name, Transform* parent, const Vec3& local) {
    GameObject* b = scene().CreateObject(name, parent);
    b->transform().SetLocalPosition(local);
    b->SetLayer(Layers::NameToLayer("PlayerRagdoll"));
    b->AddComponent<Rigidbody>()->SetIsKinematic(true);
    b->AddComponent<SphereCollider>()->SetRadius(0.2f);
    return b;
  };
  GameObject* hips = bone("Hips", &hero->transform(), Vec3(0, -0.3f, 0));
  GameObject* chest = bone("Chest", &hips->transform(), Vec3(0, 0.6f, 0));
  auto* joint = chest->AddComponent<CharacterJoint>();
  joint->connectedBody = Ref<Rigidbody>(hips->GetComponent<Rigidbody>());
  joint->anchor = Vec3(0, -0.3f, 0);
  auto* heroRb = hero->GetComponent<Rigidbody>();
  heroRb->SetVelocity(Vec3(3, 2, 0));
  Steps(30);
  // Kinematic bones ride along exactly.
  EXPECT_NEAR(glm::length(hips->transform().position() - (hero->transform().position() + Vec3(0, -0.3f, 0))), 0, 1e-4f);
  EXPECT_NEAR(glm::length(chest->transform().position() - (hero->transform().position() + Vec3(0, 0.3f, 0))), 0, 1e-4f);
  // Death: the body freezes, the bones fall as a ragdoll with the body's speed.
  const Vec3 v = heroRb->velocity();
  heroRb->SetConstraints(RigidbodyConstraints::FreezeAll);
  for (GameObject* b : {hips, chest}) {
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetIsKinematic(false);
    rb->SetVelocity(v);
  }
  const Vec3 heroAt = hero->transform().position();
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    const Vec3 onHips = hips->transform().TransformPoint(Vec3(0, 0.3f, 0));
    const Vec3 onChest = chest->transform().TransformPoint(Vec3(0, -0.3f, 0));
    // A part stopped short by continuous collision pulls its joint for one step at impact.
    ASSERT_LT(glm::length(onHips - onChest), 0.08f) << i;
    ASSERT_LT(glm::length(hips->GetComponent<Rigidbody>()->velocity()), 20.0f) << i;
  }
  EXPECT_EQ(hero->transform().position(), heroAt);
  EXPECT_LT(hips->transform().position().y, 0.5f);  // on the floor, not held by the frozen body
}

TEST_F(PhysicsTest, AnObjectKeptAcrossLoadsTakesItsBodyAlong) {
  GameObject* keeper = Ball("Keeper", Vec3(0, 10, 0), 0.5f);
  auto* rb = keeper->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(1, 0, 0));
  Steps(5);
  DontDestroyOnLoad(keeper);
  ASSERT_EQ(keeper->scene(), &engine_->scenes().persistent());
  Steps(10);
  EXPECT_EQ(scene().GetSystem<PhysicsWorld>()->bodyCount(), 0);
  ASSERT_TRUE(engine_->scenes().persistent().GetSystem<PhysicsWorld>());
  EXPECT_EQ(engine_->scenes().persistent().GetSystem<PhysicsWorld>()->bodyCount(), 1);
  EXPECT_NEAR(keeper->transform().position().x, 0.3f, 1e-3f);  // kept its speed through the move
  EXPECT_TRUE(Physics::CheckSphere(keeper->transform().position(), 0.1f));
}

}  // namespace
}  // namespace kf::test
