/*
 * Plays small scenes through the real engine and checks what contact, trigger and layer filtering
 * report back. A test builds its objects with the fixture's helpers, attaches a Recorder to
 * whichever side should hear something, advances whole physics steps, then compares the recorded
 * counts, names and frames with values worked out by geometry. Components that disable or destroy
 * objects from inside a callback cover changes made while reports are being delivered. Recorder
 * counters add up over a whole test, so later expectations include earlier events.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace kf::test {
namespace {

// Clamping the centre to the box gives the box point nearest to it; a centre inside the box clamps
// to itself, at distance 0. The comparison is strict, so shapes that merely touch do not overlap.
// The box must be axis-aligned, and half holds half extents, not the full size that StaticBox
// takes.
bool SphereOverlapsBox(const Vec3& c, float r, const Vec3& boxCenter, const Vec3& half) {
  const Vec3 q = glm::clamp(c, boxCenter - half, boxCenter + half);
  return glm::length(c - q) < r;
}

// Trigger enter and exit fire once each, on exactly the step the shapes start and
// stop overlapping, on both sides.
TEST_F(PhysicsTest, TriggerEnterAndExitAreExact) {
  GameObject* zone = StaticBox("Zone", Vec3(0, 0, 0), Vec3(2, 1, 2), "Default");
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  // The odd start height keeps the ball off the exact boundary, where rounding would decide the
  // step. Overlap needs y < 0.75 (0.5 half height plus 0.25 radius): 1.2037 - 0.01n first drops
  // below it at n = 46, and reaches -0.75 or lower at n = 196.
  GameObject* ball = Ball("Ball", Vec3(0, 1.2037f, 0), 0.25f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(0, -0.5f, 0));  // 0.01 per step
  auto* ballRec = ball->AddComponent<Recorder>();
  std::int64_t enterFrame = -1, exitFrame = -1;
  bool was = false;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // Read after the step, so this independent check sees the same positions the step ended with,
    // and frameCount() is still the frame in which the callbacks ran.
    const bool now = SphereOverlapsBox(ball->transform().position(), 0.25f, Vec3(0), Vec3(1, 0.5f, 1));
    if (now && !was) enterFrame = Time::frameCount();
    if (!now && was) exitFrame = Time::frameCount();
    was = now;
  }
  ASSERT_GT(enterFrame, 0);
  ASSERT_GT(exitFrame, enterFrame);
  EXPECT_EQ(zoneRec->triggerEnter, 1);
  EXPECT_EQ(zoneRec->triggerExit, 1);
  EXPECT_EQ(ballRec->triggerEnter, 1);
  EXPECT_EQ(ballRec->triggerExit, 1);
  EXPECT_EQ(zoneRec->lastTriggerEnterFrame, enterFrame);
  EXPECT_EQ(zoneRec->lastTriggerExitFrame, exitFrame);
  EXPECT_EQ(ballRec->lastTriggerEnterFrame, enterFrame);
  EXPECT_EQ(ballRec->lastTriggerExitFrame, exitFrame);
  // Stay is reported neither on the enter step nor on the exit step: entering at step 46 and
  // leaving at 196 gives 149 stays.
  EXPECT_EQ(zoneRec->triggerStay, exitFrame - enterFrame - 1);
  EXPECT_EQ(zoneRec->log.front(), "tenter Ball");
  EXPECT_EQ(ballRec->log.front(), "tenter Zone");
  EXPECT_EQ(zoneRec->collisionEnter, 0);  // triggers do not collide
}

// A pickup: the trigger switches itself off on contact, so it is collected once.
class Pickup : public Component {
 public:
  int collected = 0;
  void OnTriggerEnter(Collider& other) override {
    // Other bodies neither count nor switch the trigger off.
    if (other.gameObject().name != "Hero") return;
    ++collected;
    gameObject().GetComponent<SphereCollider>()->SetEnabled(false);
  }
};

// The hero covers up to 10 units in 100 steps (2 s at speed 5), so it has time to run through the
// coin at x = 3 and beyond. Ending past x = 5 shows the trigger did not block it.
TEST_F(PhysicsTest, ATriggerSwitchedOffInItsOwnReportIsCollectedOnce) {
  GameObject* coin = Object("Coin", Vec3(3, 1, 0), "Pickup");
  coin->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* pickup = coin->AddComponent<Pickup>();
  GameObject* hero = Capsule("Hero", Vec3(0, 1, 0));
  auto* heroRec = hero->AddComponent<Recorder>();
  hero->GetComponent<Rigidbody>()->SetUseGravity(false);
  hero->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
  Steps(100);
  EXPECT_EQ(pickup->collected, 1);
  EXPECT_EQ(heroRec->triggerEnter, 1);
  EXPECT_EQ(heroRec->triggerExit, 1);  // it was switched off: the hero hears the overlap end
  EXPECT_GT(hero->transform().position().x, 5.0f);
}

TEST_F(PhysicsTest, CollisionReportsNameBothSidesWithNormalsIntoTheReceiver) {
  GameObject* floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
  auto* floorRec = floor->AddComponent<Recorder>();
  GameObject* ball = Ball("Ball", Vec3(0, 2, 0), 0.5f);
  auto* ballRec = ball->AddComponent<Recorder>();
  // The ball falls 1.5 units before its underside meets the floor at y = 0, which takes about 0.55
  // s and ends near 5.4 units per second. The rest of the 1.2 s leaves room for the stay reports.
  Steps(60);
  ASSERT_EQ(ballRec->collisionEnter, 1);
  ASSERT_EQ(floorRec->collisionEnter, 1);
  EXPECT_GT(ballRec->collisionStay, 10);
  // This reference points into the recorder's vector. It must not be used after the steps below,
  // because recording the wall hit can reallocate that vector.
  const Collision& c = ballRec->enters.front();
  EXPECT_EQ(c.collider(), floor->GetComponent<Collider>());
  EXPECT_EQ(c.gameObject(), floor);
  EXPECT_EQ(c.rigidbody(), nullptr);
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // out of the floor, into the ball
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_LT(c.GetContact(0).separation, 0.021f);
  // Relative velocity is the other side's minus the receiver's: 0 - (-5.4) is positive here, while
  // the wall hit below gives about 0 - 8 along x.
  EXPECT_GT(c.relativeVelocity.y, 4.0f);  // the floor comes up at the falling ball
  EXPECT_GT(c.impulse.y, 4.0f);           // and stops it: mass 1 times about 5 units per second
  const Collision& f = floorRec->enters.front();
  EXPECT_EQ(f.gameObject(), ball);
  EXPECT_EQ(f.rigidbody(), ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 1e-3f);
  // A wall on the right pushes back along -x.
  GameObject* wall = StaticBox("Wall", Vec3(3, 1, 0), Vec3(1, 2, 4));
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(8, 0, 0));
  Steps(30);
  // Searched by object rather than by index, since the ball may also have reported the floor again
  // by then.
  auto hit = std::find_if(ballRec->enters.begin(), ballRec->enters.end(),
                          [&](const Collision& e) { return e.gameObject() == wall; });
  ASSERT_NE(hit, ballRec->enters.end());
  EXPECT_NEAR(hit->GetContact(0).normal.x, -1.0f, 1e-3f);
  EXPECT_LT(hit->relativeVelocity.x, -6.0f);
}

// A body of two colliders: each pair that separates reports its own exit.
TEST_F(PhysicsTest, CollisionExitFiresForEachColliderThatSeparates) {
  GameObject* padA = StaticBox("PadA", Vec3(-1, -0.5f, 0), Vec3(1, 1, 2));
  StaticBox("PadB", Vec3(1, -0.5f, 0), Vec3(1, 1, 2));
  // Each sphere hangs 1 to the side with radius 0.4, so at height 0.4 both start just touching
  // their pads, whose tops are at y = 0.
  GameObject* body = Object("Dumbbell", Vec3(0, 0.4f, 0));
  GameObject* left = scene().CreateObject("Left", &body->transform());
  left->transform().SetLocalPosition(Vec3(-1, 0, 0));
  left->AddComponent<SphereCollider>()->SetRadius(0.4f);
  GameObject* right = scene().CreateObject("Right", &body->transform());
  right->transform().SetLocalPosition(Vec3(1, 0, 0));
  right->AddComponent<SphereCollider>()->SetRadius(0.4f);
  auto* rb = body->AddComponent<Rigidbody>();
  // Without frozen rotation the body would tip over once one pad is gone, and the remaining pair
  // could separate too.
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  auto* rec = body->AddComponent<Recorder>();
  Steps(30);
  ASSERT_EQ(rec->collisionEnter, 2);
  EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
  // One pad goes: only its pair ends.
  padA->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(rec->collisionExit, 1);
  // The receiver's own collider is named first, so this shows the report came from the child and
  // not from the body's root.
  EXPECT_EQ(rec->log.back(), "exit Left|PadA");
  padA->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(20);
  ASSERT_EQ(rec->collisionEnter, 3);
  // Lifted off both: two exits in one step.
  body->transform().SetPosition(Vec3(0, 3, 0));
  Steps(1);
  // One exit from the disabled pad plus these two.
  EXPECT_EQ(rec->collisionExit, 3);
}

// Reports to a behaviour that destroys objects while it is told of a contact.
class Destroyer : public Component {
 public:
  bool immediate = false;
  int calls = 0;
  void OnCollisionEnter(const Collision& c) override {
    // Counted before the null check, because a report still arrives when the other side has
    // already been destroyed.
    ++calls;
    if (GameObject* other = c.gameObject()) {
      if (immediate) scene()->DestroyImmediate(other);
      else Destroy(other);
    }
  }
};

// The floor destroys whatever lands on it; each ball also destroys itself. Both
// deferred and immediate destruction inside a report must leave the loop sound.
class SelfDestroyer : public Component {
 public:
  bool immediate = false;
  void OnCollisionEnter(const Collision&) override {
    if (immediate) scene()->DestroyImmediate(&gameObject());
    else Destroy(&gameObject());
  }
};

// Balls stand 2 apart with diameter 1, so they touch only the floor and its count is exactly one
// per ball. They start 0.1 or 0.2 above it, so landings fall on two different steps, both well
// within the 20 run here.
TEST_F(PhysicsTest, DestroyingObjectsInsideAReportIsSafe) {
  for (bool immediate : {false, true}) {
    // Each pass needs a fresh engine. SetUp() drops the one GoogleTest already prepared, and its
    // final TearDown() finds nothing left to destroy.
    SetUp();
    GameObject* floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
    auto* d = floor->AddComponent<Destroyer>();
    d->immediate = immediate;
    auto* floorRec = floor->AddComponent<Recorder>();
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 4; ++i) {
      GameObject* b = Ball(Numbered("B", i), Vec3(-3 + 2 * i, 0.6f + 0.1f * static_cast<float>(i % 2), 0), 0.5f);
      b->AddComponent<SelfDestroyer>()->immediate = immediate;
      b->AddComponent<Recorder>();
      balls.emplace_back(b);
    }
    Steps(20);
    for (auto& b : balls) EXPECT_FALSE(b) << "immediate " << immediate;
    EXPECT_EQ(d->calls, 4);
    EXPECT_EQ(floorRec->collisionEnter, 4);  // told even when an earlier hook destroyed the other side
    Steps(10);
    // The floor still exists but has no Rigidbody, so it does not count as a body.
    EXPECT_EQ(scene().GetSystem<PhysicsWorld>()->bodyCount(), 0);
    EXPECT_EQ(floorRec->collisionExit, 0);  // exits of destroyed colliders are not told
    TearDown();
  }
}

// The ignore rule is in place before the enemy comes to rest, so the layer change alone has to end
// the existing contact. In the following 0.6 s it can fall about 1.8 units, well past -0.5.
TEST_F(PhysicsTest, ChangingTheLayerReFiltersContactsAtOnce) {
  Physics::IgnoreLayerCollision(Layers::NameToLayer("EnemyDeadParts"), Layers::NameToLayer("Map"));
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4), "Map");
  GameObject* enemy = Ball("Enemy", Vec3(0, 0.5f, 0), 0.5f, "Enemy");
  Steps(20);
  EXPECT_NEAR(enemy->transform().position().y, 0.5f, 0.02f);
  enemy->SetLayer(Layers::NameToLayer("EnemyDeadParts"));
  Steps(30);
  EXPECT_LT(enemy->transform().position().y, -0.5f);  // falls through the floor
  // Asked in the opposite order from the call above: the layer matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("Map"), Layers::NameToLayer("EnemyDeadParts")));
}

// Each collider of a compound body collides by its own layer.
TEST_F(PhysicsTest, ChildCollidersOfOneBodyFilterByTheirOwnLayers) {
  Physics::IgnoreLayerCollision(Layers::NameToLayer("EnemyDeadParts"), Layers::NameToLayer("Map"));
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4), "Map");
  GameObject* body = Object("Body", Vec3(0, 2, 0));
  GameObject* keel = scene().CreateObject("Keel", &body->transform());
  keel->transform().SetLocalPosition(Vec3(1, -1, 0));  // hangs lower, but passes through the floor
  keel->SetLayer(Layers::NameToLayer("EnemyDeadParts"));
  keel->AddComponent<SphereCollider>()->SetRadius(0.3f);
  body->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  auto* rec = body->AddComponent<Recorder>();
  Steps(100);
  // Had the keel collided, it would have stopped the body at 1.3 (its radius 0.3 plus the 1 it
  // hangs below).
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);  // resting on its own sphere
  ASSERT_EQ(rec->collisionEnter, 1);
  EXPECT_EQ(rec->log.front(), "enter Body|Floor");
}

TEST_F(PhysicsTest, TwoCollidersToldToIgnoreEachOtherPassThrough) {
  GameObject* floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
  GameObject* zone = StaticBox("Zone", Vec3(0, 1, 0), Vec3(1, 1, 1), "Default");
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* ball = Ball("Ball", Vec3(0, 3, 0), 0.3f);
  auto* rec = ball->AddComponent<Recorder>();
  Collider& bc = *ball->GetComponent<Collider>();
  Physics::IgnoreCollision(bc, *floor->GetComponent<Collider>());
  // The two calls pass the ball first and then second, so the pair must be stored without regard
  // to order.
  Physics::IgnoreCollision(*zone->GetComponent<Collider>(), bc);
  EXPECT_TRUE(Physics::GetIgnoreCollision(*floor->GetComponent<Collider>(), bc));
  Steps(50);
  EXPECT_LT(ball->transform().position().y, -1.0f);
  EXPECT_EQ(rec->collisionEnter + rec->triggerEnter, 0);
  // Told again, the next ball lands.
  Physics::IgnoreCollision(bc, *floor->GetComponent<Collider>(), false);
  // Moved to x = 3, clear of the trigger zone, and stopped, since it still carries the speed of a
  // one-second fall.
  ball->transform().SetPosition(Vec3(3, 1, 0));
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  Steps(50);
  EXPECT_NEAR(ball->transform().position().y, 0.3f, 0.03f);
  EXPECT_EQ(rec->collisionEnter, 1);
}

// Layers may be given by name or number. The broken texts cover a misspelt key, a wrong element
// type, an unknown layer, cut-off JSON and a number written as a string; each must fail with a
// message and leave gravity at its default.
TEST_F(PhysicsTest, SettingsAssetReadsTheMatrixAndRejectsBrokenText) {
  PhysicsSettings s;
  std::string error;
  ASSERT_TRUE(s.ReadJson(R"({"gravity": [0, -20, 0], "bounceThreshold": 1.5,
      "ignoreCollisions": [["Player", "PlayerRagdoll"], [8, "EnemyRagdoll"]]})", error)) << error;
  EXPECT_EQ(s.gravity, Vec3(0, -20, 0));
  EXPECT_FALSE(s.LayersCollide(Layers::NameToLayer("PlayerRagdoll"), Layers::NameToLayer("Player")));
  EXPECT_FALSE(s.LayersCollide(8, Layers::NameToLayer("EnemyRagdoll")));
  EXPECT_TRUE(s.LayersCollide(Layers::NameToLayer("Player"), Layers::NameToLayer("Map")));
  for (const char* bad : {R"({"gravty": [0, -9.81, 0]})", R"({"gravity": [0, "down", 0]})",
                          R"({"ignoreCollisions": [["Player", "NoSuchLayer"]]})", "[1, 2", R"({"bounceThreshold": "2"})"}) {
    PhysicsSettings t;
    std::string e;
    EXPECT_FALSE(t.ReadJson(bad, e)) << bad;
    EXPECT_FALSE(e.empty());
    EXPECT_EQ(t.gravity, Vec3(0, -9.81f, 0));  // unchanged
  }
  // The project's own settings parse.
  auto text = Files::ReadAll(std::string(KF_SOURCE_ASSETS_DIR) + "/project/physics.json");
  ASSERT_TRUE(text);
  PhysicsSettings p;
  EXPECT_TRUE(p.ReadJson(*text, error)) << error;
}

// When the two modes differ, the stronger one decides: Minimum beats Average, Multiply beats
// Minimum, and Maximum beats Multiply. So 0.2 and 0.6 under Minimum and Multiply give 0.12, not
// 0.2. The second call swaps the sides, as the result must not depend on their order.
TEST(PhysicMaterialTest, CombineModesAndPriority) {
  using M = PhysicMaterialCombine;
  struct Case {
    float a;
    M ma;
    float b;
    M mb;
    float expected;
  };
  for (const Case& c : {Case{0.2f, M::Average, 0.6f, M::Average, 0.4f}, Case{0.2f, M::Minimum, 0.6f, M::Average, 0.2f},
                        Case{0.2f, M::Minimum, 0.6f, M::Multiply, 0.12f}, Case{0.2f, M::Maximum, 0.6f, M::Multiply, 0.6f},
                        Case{0.2f, M::Average, 0.6f, M::Maximum, 0.6f}}) {
    EXPECT_NEAR(PhysicMaterial::Combine(c.a, c.ma, c.b, c.mb), c.expected, 1e-6f);
    EXPECT_NEAR(PhysicMaterial::Combine(c.b, c.mb, c.a, c.ma), c.expected, 1e-6f);
  }
}

}  // namespace
}  // namespace kf::test
