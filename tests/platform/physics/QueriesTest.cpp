#include <cmath>

#include "PhysicsFixture.h"

namespace kf::test {
namespace {

int Mask(std::initializer_list<const char*> names) { return Layers::GetMask(names); }

// The hero at the origin, a "Map" wall at x = 3 and an enemy behind it at x = 6.
class QueryScene : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    hero = Capsule("Hero", Vec3(0, 1, 0), "Player");
    wall = StaticBox("Wall", Vec3(3, 1, 0), Vec3(0.5f, 4, 2), "Map");
    enemy = Object("Enemy", Vec3(6, 1, 0), "Enemy");
    enemy->AddComponent<CapsuleCollider>();
    floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 4), "Map");
  }
  GameObject *hero = nullptr, *wall = nullptr, *enemy = nullptr, *floor = nullptr;
};

TEST_F(QueryScene, ARayFromInsideTheHeroIgnoresIt) {
  RaycastHit hit;
  const int noPlayer = Mask({"Map", "Border", "Enemy"});
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit, 100, noPlayer));
  EXPECT_EQ(hit.gameObject(), wall);
  EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2.75f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  // Even with "Player" in the mask a ray that starts inside a collider does not see it.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit, 100, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject(), wall);
  // From outside, the hero is hit; with the mask set to anything else, it is not.
  ASSERT_TRUE(Physics::Raycast(Vec3(-3, 1, 0), Vec3(1, 0, 0), hit, 100, Mask({"Player"})));
  EXPECT_EQ(hit.gameObject(), hero);
  EXPECT_NEAR(hit.distance, 2.5f, 5e-3f);  // Bullet rounds capsules by a millimetre or two
  EXPECT_EQ(hit.rigidbody(), hero->GetComponent<Rigidbody>());
  EXPECT_FALSE(Physics::Raycast(Vec3(-3, 1, 0), Vec3(1, 0, 0), 2.4f, Mask({"Player"})));  // too short
}

TEST_F(QueryScene, ALineCastToAnEnemyBehindAWallHitsTheWallFirst) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast(Vec3(0, 1, 0), Vec3(6, 1, 0), hit, Mask({"Enemy", "Map", "Border"})));
  EXPECT_EQ(hit.gameObject(), wall);
  ASSERT_TRUE(Physics::Linecast(Vec3(0, 1, 0), Vec3(6, 1, 0), hit, Mask({"Enemy"})));
  EXPECT_EQ(hit.gameObject(), enemy);
  EXPECT_NEAR(hit.point.x, 5.5f, 5e-3f);
  // A new layer counts at once, without waiting for a step.
  enemy->SetLayer(Layers::NameToLayer("EnemyDeadParts"));
  EXPECT_FALSE(Physics::Linecast(Vec3(0, 1, 0), Vec3(6, 1, 0), Mask({"Enemy"})));
  auto all = Physics::RaycastAll(Vec3(-10, 1, 0), Vec3(1, 0, 0), 30, Physics::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject(), hero);
  EXPECT_EQ(all[1].gameObject(), wall);
  EXPECT_EQ(all[2].gameObject(), enemy);
}

TEST_F(QueryScene, QueriesSeeMovedSceneryAfterTheStepOrASync) {
  wall->transform().SetPosition(Vec3(-3, 1, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit, 100, Mask({"Map"})));
  EXPECT_EQ(hit.gameObject(), wall);  // still where the last step left it
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), 100, Mask({"Map"})));
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(-1, 0, 0), 100, Mask({"Map"})));
  hero->transform().SetPosition(Vec3(10, 1, 0));  // a body teleported by code
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(Vec3(8, 1, 0), Vec3(1, 0, 0), hit, 100, Mask({"Player"})));
  EXPECT_EQ(hit.gameObject(), hero);
}

TEST_F(QueryScene, SweepsIgnoreWhatTheyStartIn) {
  RaycastHit hit;
  // The trajectory probe's capsule starts resting on the floor and moves right.
  ASSERT_TRUE(Physics::CapsuleCast(Vec3(0, 1.2f, 0), Vec3(0, 0.3f, 0), 0.3f, Vec3(1, 0, 0), hit, 10,
                                   Mask({"Map", "Border", "Breakable"})));
  EXPECT_EQ(hit.gameObject(), wall);
  EXPECT_NEAR(hit.distance, 2.75f - 0.3f, 2e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 3, 0), 0.5f, Vec3(0, -1, 0), hit, 10, Mask({"Map"})));
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
  EXPECT_FALSE(Physics::SphereCast(Vec3(0, 3, 0), 0.5f, Vec3(0, -1, 0), hit, 2.4f, Mask({"Map"})));
  EXPECT_TRUE(Physics::CapsuleCast(Vec3(-2, 2, 0), Vec3(-2, 4, 0), 0.4f, Vec3(1, 0, 0), 10, Mask({"Player"})));
}

TEST_F(QueryScene, OverlapTestsByMaskAndTriggerSetting) {
  // The hero's ground probe: a short capsule at the feet.
  EXPECT_TRUE(Physics::CheckCapsule(Vec3(0, 0.2f, 0), Vec3(0, 0.1f, 0), 0.3f, Mask({"Map"})));
  EXPECT_FALSE(Physics::CheckCapsule(Vec3(0, 0.5f, 0), Vec3(0, 0.4f, 0), 0.3f, Mask({"Map"})));
  auto near = Physics::OverlapSphere(Vec3(0, 1, 0), 3.0f, Physics::kAllLayers);
  EXPECT_EQ(near.size(), 3u);  // hero, wall, floor
  auto enemies = Physics::OverlapBox(Vec3(6, 1, 0), Vec3(1), Quat(1, 0, 0, 0), Mask({"Enemy"}));
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(&enemies[0]->gameObject(), enemy);
  // A trigger in the way: seen by default, skipped on request or by the global switch.
  GameObject* zone = StaticBox("Zone", Vec3(-2, 1, 0), Vec3(0.5f, 2, 2), "Default");
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), hit, 20, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject(), zone);
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), hit, 20, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject(), hero);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics::CheckSphere(Vec3(-2, 1, 0), 0.1f));
  EXPECT_TRUE(Physics::CheckSphere(Vec3(-2, 1, 0), 0.1f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsTest, ChildCollidersAnswerForThemselvesAndTheirBody) {
  GameObject* body = Object("Body", Vec3(0, 5, 0), "Enemy");
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  body->AddComponent<BoxCollider>()->SetSize(Vec3(1));
  GameObject* head = scene().CreateObject("Head", &body->transform());
  head->transform().SetLocalPosition(Vec3(0, 1.5f, 0));
  head->SetLayer(Layers::NameToLayer("EnemyRagdoll"));
  head->AddComponent<SphereCollider>()->SetRadius(0.4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 6.5f, 0), Vec3(1, 0, 0), hit, 20, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject(), head);
  EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.distance, 4.6f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Vec3(-5, 6.5f, 0), Vec3(1, 0, 0), 20, Mask({"Enemy"})));
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 5, 0), Vec3(1, 0, 0), hit, 20, Mask({"Enemy"})));
  EXPECT_EQ(hit.gameObject(), body);
  // The body moves: its colliders go with it.
  body->transform().SetPosition(Vec3(0, 0, 0));
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(-5, 1.5f, 0), Vec3(1, 0, 0), hit, 20, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject(), head);
}

TEST_F(PhysicsTest, BoundsAndClosestPointsFollowTheTransform) {
  GameObject* box = Object("Box", Vec3(1, 2, 0));
  auto* b = box->AddComponent<BoxCollider>();
  b->SetSize(Vec3(2, 1, 1));
  b->SetCenter(Vec3(0.5f, 0, 0));
  box->transform().SetEulerAngles(Vec3(0, 0, 90));
  const Bounds bb = b->bounds();
  EXPECT_NEAR(bb.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(bb.center.y, 2.5f, 1e-5f);
  EXPECT_NEAR(bb.size().x, 1.0f, 1e-5f);
  EXPECT_NEAR(bb.size().y, 2.0f, 1e-5f);
  GameObject* cap = Object("Cap", Vec3(0, 0, 0));
  cap->transform().SetLocalScale(Vec3(2, 1, 1));
  auto* c = cap->AddComponent<CapsuleCollider>();
  c->SetDirection(0);
  c->SetRadius(0.5f);
  c->SetHeight(2.0f);
  const Bounds cb = c->bounds();
  EXPECT_NEAR(cb.size().x, 4.0f, 1e-5f);  // the height scales along x
  EXPECT_NEAR(cb.size().y, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(c->ClosestPoint(Vec3(10, 0, 0)) - Vec3(2, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(c->ClosestPoint(Vec3(0.5f, 0.1f, 0)), Vec3(0.5f, 0.1f, 0));
}

}  // namespace
}  // namespace kf::test
