// The enemy base and the stage's list: the knock-down into the ragdoll, death
// (once), the order of EnemiesOver and EnemyDead, and facing the hero.
#include <string>
#include <vector>

#include "BakedLook.h"
#include "EnemyFixture.h"
#include "enemies/AttackIcon.h"
#include "platform/anim/RagdollRig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Transform.h"

namespace kf::test {
namespace {

const char* kSlowCycle = R"("StartAttackDelay":5,"speedAttack":5)";

TEST_F(EnemyTest, TheLastDeathRaisesEnemiesOverOnceAndBeforeItsEnemyDead) {
  SpawnFakeHero(Vec3(10, 0.9f, 0));
  Enemy* a = Spawn("A", ArmedEnemyJson("A", kSlowCycle), Vec3(0, 0, 0));
  Enemy* b = Spawn("B", ArmedEnemyJson("B", kSlowCycle), Vec3(3, 0, 0));
  ASSERT_TRUE(a && b);
  Step();
  ASSERT_EQ(controller->EnemiesCount(), 2);
  std::vector<std::string> heard;
  controller->EnemyDead().Add([&] { heard.push_back("dead"); });
  controller->EnemiesOver().Add([&] { heard.push_back("over"); });
  a->TakeDamage(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"dead"}));
  EXPECT_EQ(controller->EnemiesCount(), 1);
  b->TakeDamage(1);
  b->TakeDamage(1);  // a hit on the body changes nothing any more
  a->TakeDamage(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"dead", "over", "dead"}));
  EXPECT_TRUE(controller->CheckNoEnemy());
  EXPECT_TRUE(controller->LiveEnemies().empty());
}

TEST_F(EnemyTest, DestroyingTheLastLivingEnemyAlsoEndsTheList) {
  SpawnFakeHero(Vec3(10, 0.9f, 0));
  Enemy* a = Spawn("A", ArmedEnemyJson("A", kSlowCycle), Vec3(0, 0, 0));
  ASSERT_TRUE(a);
  Step();
  int over = 0;
  controller->EnemiesOver().Add([&] { ++over; });
  Destroy(&a->gameObject());
  Step();
  EXPECT_EQ(over, 1);
}

// Every kind's body is one model whose parts ride the template's own ragdoll bones (so the ragdoll
// carries them), and a death greys every colour of it, not only the first.
TEST_F(EnemyTest, EveryKindsBodyRidesItsBonesAndDiesGreyInEveryColour) {
  SpawnFakeHero(Vec3(10, 0.9f, 0));
  for (const char* name : {"SoldierRifle", "SoldierBurst", "SoldierBazooka", "SoldierLaser", "SoldierSniper",
                           "NinjaShuriken", "SoldierFlyRifle", "TankBazooka", "RobotLaser", "BossCity",
                           "BossIndustrial", "BossJapan"}) {
    SCOPED_TRACE(name);
    Enemy* e = SpawnShipped(name, Vec3(0, 0, 0));
    ASSERT_TRUE(e);
    auto* body = dynamic_cast<SkinnedMeshRenderer*>(e->renderer.get());
    ASSERT_TRUE(body && body->sharedMesh) << "the body is drawn from one model";
    const Model& model = *body->sharedMesh;
    ASSERT_GT(model.parts.size(), 10u);
    ASSERT_GT(model.materials.size(), 2u);
    EXPECT_EQ(body->materials.size(), model.materials.size()) << "the template names every colour slot";
    for (const ModelPart& part : model.parts) {
      std::string path;
      for (const ModelBone& b : model.bones)
        if (b.name == part.bone) path = b.path;
      ASSERT_FALSE(path.empty()) << part.name << " rides no bone of the rig";
      EXPECT_TRUE(e->transform().Find("Model/" + path)) << part.name << " rides a bone the template lacks";
    }
    Step();
    e->Health = 1;
    e->TakeDamage(1);
    ASSERT_TRUE(e->IsDead());
    ASSERT_EQ(body->materials.size(), model.materials.size());
    for (const auto& m : body->materials) EXPECT_EQ(m ? m->assetName() : "", "EnemyDead");
    Destroy(&e->gameObject());
    Step();
  }
}

// The rocket's and the throwing star's looks are one model of the engine's shapes each (so they stay
// instanced), every colour a named slot, a part where it was authored; the star the ninja holds is the
// thrown star's model, and the ninja's death greys every colour of it, not only the blades'.
TEST_F(EnemyTest, TheShellsLooksAreOneModelEachAndTheNinjasStarDiesGreyInEveryColour) {
  struct Case {
    const char* templ;
    const char* node;  // the object that draws the look
    const char* look;
    std::size_t parts, colours;
    const char* part;
    Vec3 at;
  };
  const char* hand = "Model/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/RightHandSlot/Star";
  const Case cases[] = {
      {"Rocket", "Model", "Shell_Rocket", 4, 4, "Fins", Vec3(0, 0, -0.17f)},
      {"Shuriken", "Star", "Shell_Shuriken", 3, 2, "Hub", Vec3(0, 0, 0)},
      {"NinjaShuriken", hand, "Shell_Shuriken", 3, 2, "Hub", Vec3(0, 0, 0)},
  };
  SpawnFakeHero(Vec3(10, 0.9f, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    auto t = AssetDatabase::Load<Template>(c.templ);
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(*t, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(go);
    Transform* node = go->transform().Find(c.node);
    ASSERT_TRUE(node);
    auto* r = node->gameObject().GetComponent<MeshRenderer>();
    ExpectBakedLook(r, c.look, c.parts, c.colours, c.part, c.at);
    ASSERT_TRUE(r);
    if (Enemy* e = go->GetComponent<Enemy>()) {
      Step();
      e->Health = 1;
      e->TakeDamage(1);
      ASSERT_TRUE(e->IsDead());
      ASSERT_EQ(r->materials.size(), c.colours);
      for (const auto& m : r->materials) EXPECT_EQ(m ? m->assetName() : "", "EnemyDead");
    }
    Destroy(go);
    Step();
  }
}

TEST_F(EnemyTest, AHitKnocksTheSoldierDownAndOnlyItsDeathGreysAndRemovesIt) {
  SpawnFakeHero(Vec3(10, 0.9f, 0));
  Enemy* e = SpawnShipped("SoldierRifle", Vec3(0, 0, 0));
  ASSERT_TRUE(e && e->Ragdoll() && e->GetWeapon() && e->weaponForRagdoll && e->renderer);
  Step();
  e->Health = 2;
  const int deadParts = Layers::NameToLayer("EnemyDeadParts");
  EXPECT_FALSE(e->weaponForRagdoll->activeSelf()) << "the loose gun waits for the fall";

  e->PushRagdoll(Vec3(100, 0, 0));
  e->TakeDamage(1);
  EXPECT_FALSE(e->IsDead()) << "health 2 survives the first hit";
  EXPECT_TRUE(e->Ragdoll()->active());
  EXPECT_EQ(e->gameObject().layer(), deadParts) << "the hero's attack test looks for \"Enemy\" only";
  for (auto& rb : e->Ragdoll()->bodies) EXPECT_EQ(rb->gameObject().layer(), deadParts);
  EXPECT_FALSE(e->GetWeapon()->gameObject().activeSelf());
  EXPECT_TRUE(e->weaponForRagdoll->activeSelf());
  EXPECT_EQ(controller->EnemiesCount(), 1) << "a knocked-down enemy stays in the list";
  Step(10);
  EXPECT_GT(e->Ragdoll()->hipsBone()->position().x, 0.1f) << "the blow threw the body";

  Ref<GameObject> body(&e->gameObject());
  e->TakeDamage(1);
  ASSERT_TRUE(e->IsDead());
  EXPECT_EQ(e->renderer->sharedMaterial()->assetName(), "EnemyDead");
  EXPECT_EQ(controller->EnemiesCount(), 0);
  EXPECT_FALSE(e->IconAttack() && e->IconAttack()->shown());
  Step(170);
  EXPECT_TRUE(body) << "the body lies for 3 seconds";
  Step(20);
  EXPECT_FALSE(body);
}

// A knocked-down enemy lies still: its gun is hidden, and it neither aims nor fires until it is up.
TEST_F(EnemyTest, AKnockedDownEnemyHoldsFire) {
  SpawnFakeHero(Vec3(8, 0.9f, 0));
  Enemy* e = Spawn("A", ArmedEnemyJson("A", R"("StartAttackDelay":0,"speedAttack":0.3,"BeforeAttackDelay":0)"),
                   Vec3(0, 0, 0));
  ASSERT_TRUE(e);
  int* fired = CountShots(*e->GetWeapon());
  Step();
  e->Health = 2;
  controller->StartAttacks();
  e->TakeDamage(1);
  Step(120);
  EXPECT_EQ(*fired, 0);
  EXPECT_TRUE(e->lay);
  e->GotUp();
  Step(60);
  EXPECT_GE(*fired, 1) << "up again, it fights again";
}

TEST_F(EnemyTest, AnEnemyTurnsToFaceTheHeroAlongThePlayPlane) {
  FakeHero* hero = SpawnFakeHero(Vec3(10, 0.9f, 0));
  Enemy* e = Spawn("A", ArmedEnemyJson("A", kSlowCycle), Vec3(0, 0, 0));
  ASSERT_TRUE(e);
  struct Case {
    float heroX, facing;
  } cases[] = {{10, 90}, {-4, 270}, {0, 90}};
  for (auto& c : cases) {
    hero->transform().SetPosition(Vec3(c.heroX, 0.9f, 0));
    Step();
    EXPECT_NEAR(e->transform().eulerAngles().y, c.facing, 0.01f) << c.heroX;
  }
}

TEST_F(EnemyTest, AnInvincibleEnemyIgnoresHits) {
  SpawnFakeHero(Vec3(10, 0.9f, 0));
  Enemy* e = Spawn("A", ArmedEnemyJson("A", kSlowCycle, R"(,"Invincible":true)"), Vec3(0, 0, 0));
  ASSERT_TRUE(e);
  Step();
  e->TakeDamage(5);
  EXPECT_EQ(e->Health, 1);
  EXPECT_FALSE(e->IsDead());
}

}  // namespace
}  // namespace kf::test
