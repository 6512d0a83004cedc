// The authored controllers drive the way the game's code expects. The game's
// own state behaviours are not linked into this test, so stand-ins with the
// same names and the same rules take their place.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/assets/Instantiate.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/LookAtIK.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"

namespace kf::test {
namespace {

bool& GroundNear() {
  static bool g = false;
  return g;
}
int& GotUpCalls() {
  static int n = 0;
  return n;
}

// As the hero's: landing is signalled once the flight has lasted longer (in
// normalised time) than the clip is long in seconds, with ground below.
class FlyBehaviour : public StateBehaviour {
 public:
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override {
    if (s.normalizedTime > s.length && GroundNear()) a.SetBool("Landing", true);
  }
};
KF_REGISTER_STATE_BEHAVIOUR(FlyBehaviour);
class PlayerAttackBehaviour : public StateBehaviour {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetLayerWeight(1, 1); }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetLayerWeight(1, 0); }
};
KF_REGISTER_STATE_BEHAVIOUR(PlayerAttackBehaviour);
class GetUpBehaviour : public StateBehaviour {
 public:
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++GotUpCalls(); }
};
KF_REGISTER_STATE_BEHAVIOUR(GetUpBehaviour);

class ShippedControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAnimationAssetKinds();
    GroundNear() = false;
    GotUpCalls() = 0;
  }
  // A character from the shared rig with the named controller.
  Animator* Character(const std::string& controller) {
    auto rig = std::dynamic_pointer_cast<Template>(AssetDatabase::Load("rig", "Humanoid"));
    EXPECT_TRUE(rig);
    if (!rig) return nullptr;
    GameObject* go = Instantiate(*rig);
    auto* a = go->GetComponent<Animator>();
    EXPECT_TRUE(a);
    a->SetController(std::dynamic_pointer_cast<AnimatorController>(
        AssetDatabase::Load(AnimatorController::kAssetKind, controller)));
    EXPECT_FALSE(a->runtimeController()->broken());
    return a;
  }
  std::string State(Animator* a, int layer = 0) { return a->GetCurrentStateInfo(layer).name; }
  void Run(Animator* a, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) a->Evaluate(1.0f / 60);
  }
};

TEST_F(ShippedControllerTest, HeroJumpsFliesAndLands) {
  Animator* a = Character("Hero");
  ASSERT_TRUE(a);
  Run(a, 0.1f);
  EXPECT_EQ(State(a), "Stay");
  // Launch from the ground: JumpT, Landing cleared.
  a->SetTrigger("JumpT");
  a->SetBool("Landing", false);
  a->SetBool("IsGrounded", false);
  Run(a, 0.1f);
  EXPECT_EQ(State(a), "Jump");
  Run(a, 0.6f);
  EXPECT_EQ(State(a), "Fly");
  // A mid-air somersault returns to the flight.
  a->SetTrigger("SaltoFly");
  Run(a, 0.1f);
  EXPECT_EQ(State(a), "Salto");
  Run(a, 0.6f);
  EXPECT_EQ(State(a), "Fly");
  // Ground near but the flight is short: no landing signal yet.
  GroundNear() = true;
  a->SetBool("IsGrounded", true);
  Run(a, 0.3f);
  EXPECT_FALSE(a->GetBool("Landing"));
  Run(a, 1.0f);
  EXPECT_TRUE(a->GetBool("Landing"));
  EXPECT_TRUE(State(a) == "Landing" || State(a) == "Stay") << State(a);
  Run(a, 0.8f);
  EXPECT_EQ(State(a), "Stay");
}

TEST_F(ShippedControllerTest, HeroAttackBlendsTheUpperBodyLayer) {
  Animator* a = Character("Hero");
  ASSERT_TRUE(a);
  a->SetTrigger("Run");
  Run(a, 0.3f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
  a->SetTrigger("Attack");
  Run(a, 0.05f);
  EXPECT_EQ(State(a, 1), "Attack");
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1);
  EXPECT_EQ(State(a), "Run");  // the legs keep running
  Run(a, 0.6f);
  EXPECT_EQ(State(a, 1), "Idle");
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
}

TEST_F(ShippedControllerTest, HeroTriggersReachTheirStates) {
  Animator* a = Character("Hero");
  ASSERT_TRUE(a);
  const std::pair<const char*, const char*> cases[] = {
      {"Run", "Run"}, {"Slide", "Slide"}, {"LandingWall", "WallLanding"}, {"Stay", "Stay"}, {"Fly", "Fly"}};
  for (auto& [trigger, state] : cases) {
    a->SetTrigger(trigger);
    Run(a, 0.3f);
    EXPECT_EQ(State(a), state) << trigger;
  }
}

TEST_F(ShippedControllerTest, EnemyGetUpReportsItsEnd) {
  Animator* a = Character("Enemy");
  ASSERT_TRUE(a);
  a->Play("GetUp");
  Run(a, 0.5f);
  EXPECT_EQ(State(a), "GetUp");
  EXPECT_EQ(GotUpCalls(), 0);
  Run(a, 1.3f);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(GotUpCalls(), 1);
}

TEST_F(ShippedControllerTest, RigAimsItsGunArmAndHeadWhileAnimated) {
  Animator* a = Character("Enemy");
  ASSERT_TRUE(a);
  GameObject& go = a->gameObject();
  go.transform().SetPosition(Vec3(2, 0, 0));
  go.transform().SetEulerAngles(Vec3(0, -90, 0));
  auto* arm = go.GetComponent<TwoBoneIK>();
  auto* head = go.GetComponent<LookAtIK>();
  auto* rig = go.GetComponent<HumanoidRig>();
  ASSERT_TRUE(arm && head && rig);
  a->SetTrigger("Run");
  Step(10);  // no target yet: the solvers leave the pose alone
  const Vec3 hero(1.62f, 1.42f, 0.15f);  // within the arm's reach, in front of the body
  arm->SetTargetPosition(hero);
  head->SetTargetPosition(Vec3(-5, 1.7f, 0));
  for (int i = 0; i < 30; ++i) {
    Step(1);
    ASSERT_LT(glm::length(rig->rightHand->position() - hero), 0.01f) << "frame " << i;
  }
  // The head turns towards the hero's side, within its limit.
  EXPECT_LT(rig->head->forward().x, -0.5f);
}

TEST_F(ShippedControllerTest, CharacterTemplatesNestTheRigAndReachItsBones) {
  std::string err;
  auto t = Template::FromText(R"({"objects": [{"name": "Soldier",
      "components": [{"type": "LookAtIK", "bone": "Model/Hips/Spine/Chest/Head"}],
      "children": [{"template": "Humanoid", "name": "Model", "set": {"Animator": {"controller": "Enemy"}}}]}]})",
                              "soldier", err);
  ASSERT_TRUE(t) << err;
  GameObject* go = Instantiate(*t);
  auto* look = go->GetComponent<LookAtIK>();
  ASSERT_TRUE(look->bone);
  EXPECT_EQ(look->bone->gameObject().name, "Head");
  EXPECT_TRUE(look->bone->IsChildOf(&go->transform()));  // the clone's bone, not the prototype's
  auto* a = go->transform().Find("Model")->gameObject().GetComponent<Animator>();
  ASSERT_TRUE(a && a->runtimeController());
  EXPECT_EQ(a->runtimeController()->assetName(), "Enemy");
  // The solver sits above the rig's animator, yet runs after it poses the head.
  look->SetTargetPosition(go->transform().position() + Vec3(3, 1.6f, -1));
  for (int i = 0; i < 5; ++i) {
    Step(1);
    Vec3 toTarget = glm::normalize(go->transform().position() + Vec3(3, 1.6f, -1) - look->bone->position());
    ASSERT_GT(glm::dot(look->bone->forward(), toTarget), 0.999f) << "frame " << i;
  }
}

TEST_F(ShippedControllerTest, InterfacePulseAndShow) {
  auto* panel = Create("Panel");
  auto* a = panel->AddComponent<Animator>();
  a->SetController(std::dynamic_pointer_cast<AnimatorController>(AssetDatabase::Load("animator", "UiPulse")));
  Run(a, 0.1f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
  a->SetTrigger("Pulse");
  Run(a, 0.12f);
  EXPECT_GT(panel->transform().localScale().x, 1.1f);
  Run(a, 0.5f);
  EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-4f);

  a->SetController(std::dynamic_pointer_cast<AnimatorController>(AssetDatabase::Load("animator", "UiShow")));
  Run(a, 0.1f);
  a->SetBool("Show", false);
  Run(a, 0.5f);
  EXPECT_LT(panel->transform().localScale().x, 0.01f);
  a->SetBool("Show", true);
  Run(a, 0.5f);
  EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-4f);
}

}  // namespace
}  // namespace kf::test
