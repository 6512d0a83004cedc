#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"

#include "PhysicsFixture.h"

namespace kf::test {
namespace {

// A closed room of thin walls: inside x in [-5, 5], y in [0, 6], z in [-2, 2].
class RoomTest : public PhysicsTest {
 public:
  void Room(std::shared_ptr<PhysicMaterial> mat) {
    const float w = 0.2f;
    StaticBox("Floor", Vec3(0, -w / 2, 0), Vec3(10 + 2 * w, w, 4), "Map", mat);
    StaticBox("Ceiling", Vec3(0, 6 + w / 2, 0), Vec3(10 + 2 * w, w, 4), "Map", mat);
    StaticBox("WallL", Vec3(-5 - w / 2, 3, 0), Vec3(w, 6, 4), "Map", mat);
    StaticBox("WallR", Vec3(5 + w / 2, 3, 0), Vec3(w, 6, 4), "Map", mat);
    StaticBox("Back", Vec3(0, 3, 2 + w / 2), Vec3(10, 6, w), "Map", mat);
    StaticBox("Front", Vec3(0, 3, -2 - w / 2), Vec3(10, 6, w), "Map", mat);
  }
};

struct Launch {
  float speed;
  float angleDeg;
};

class CapsuleLaunch : public RoomTest, public ::testing::WithParamInterface<Launch> {};

// The hero's flight: launched at any speed up to 60 in any direction, the capsule
// bounces and slides, stays in the plane, never turns, never leaves the room and
// comes to rest on the floor.
TEST_P(CapsuleLaunch, StaysInTheRoomAndComesToRest) {
  const Launch l = GetParam();
  Room(Material(0.6f, 0.4f));
  GameObject* hero = Capsule("Hero", Vec3(0, 2, 0), "Player", Material(0.4f, 0.3f));
  auto* rb = hero->GetComponent<Rigidbody>();
  const float a = glm::radians(l.angleDeg);
  rb->SetVelocity(Vec3(std::cos(a), std::sin(a), 0.7f) * l.speed);  // the z part must be dropped
  ASSERT_EQ(rb->velocity().z, 0.0f);
  for (int i = 0; i < 600; ++i) {
    Steps(1);
    const Vec3 p = hero->transform().position();
    ASSERT_EQ(p.z, 0.0f) << "step " << i;
    ASSERT_EQ(hero->transform().rotation(), Quat(1, 0, 0, 0)) << "step " << i;
    // Touching a wall puts the centre 0.5 from it; a contact may sink in by a few centimetres.
    ASSERT_GT(p.x, -5.0f + 0.42f) << "step " << i;
    ASSERT_LT(p.x, 5.0f - 0.42f) << "step " << i;
    ASSERT_GT(p.y, 0.92f) << "step " << i;
    ASSERT_LT(p.y, 6.0f - 0.92f) << "step " << i;
  }
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_NEAR(hero->transform().position().y, 1.0f, 0.05f);
}

std::vector<Launch> Launches() {
  std::vector<Launch> out;
  for (float s : {5.0f, 15.0f, 25.0f, 40.0f, 60.0f})
    for (float a : {0.0f, 30.0f, 75.0f, 90.0f, 150.0f, 200.0f, 250.0f, 270.0f, 315.0f}) out.push_back({s, a});
  return out;
}
INSTANTIATE_TEST_SUITE_P(SpeedsAndAngles, CapsuleLaunch, ::testing::ValuesIn(Launches()));

TEST_F(RoomTest, BouncinessDecidesTheRebound) {
  struct Case {
    float bodyBounce, floorBounce;
    PhysicMaterialCombine mode;
    float minRebound, maxRebound;  // fraction of the drop height
  };
  for (const Case& c : {Case{0.0f, 0.0f, PhysicMaterialCombine::Average, 0.0f, 0.01f},
                        Case{1.0f, 0.0f, PhysicMaterialCombine::Maximum, 0.8f, 1.05f},
                        Case{1.0f, 0.0f, PhysicMaterialCombine::Multiply, 0.0f, 0.01f},
                        Case{0.6f, 0.6f, PhysicMaterialCombine::Average, 0.25f, 0.45f}}) {
    SetUp();
    StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), "Map", Material(0.5f, c.floorBounce));
    GameObject* ball = Ball("Ball", Vec3(0, 5.5f, 0), 0.5f);
    ball->GetComponent<SphereCollider>()->SetSharedMaterial(Material(0.5f, c.bodyBounce, c.mode, c.mode));
    auto* rb = ball->GetComponent<Rigidbody>();
    // Fall to the floor, then record the highest point after the bounce.
    while (rb->velocity().y <= 0.01f && Time::frameCount() < 200) Steps(1);
    float top = ball->transform().position().y;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      top = std::max(top, ball->transform().position().y);
    }
    const float rebound = (top - 0.5f) / 5.0f;
    EXPECT_GE(rebound, c.minRebound) << c.bodyBounce << "/" << c.floorBounce;
    EXPECT_LE(rebound, c.maxRebound) << c.bodyBounce << "/" << c.floorBounce;
    TearDown();
  }
}

TEST_F(RoomTest, FrictionDecidesHowFarABodySlides) {
  // Sliding at v on a floor with friction mu stops after v^2 / (2 mu g).
  struct Case {
    float body, floor;
    PhysicMaterialCombine mode;
    float mu;
  };
  for (const Case& c : {Case{0.2f, 0.2f, PhysicMaterialCombine::Average, 0.2f},
                        Case{0.2f, 0.8f, PhysicMaterialCombine::Minimum, 0.2f},
                        Case{0.2f, 0.8f, PhysicMaterialCombine::Maximum, 0.8f},
                        Case{0.5f, 0.8f, PhysicMaterialCombine::Multiply, 0.4f}}) {
    SetUp();
    StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 20), "Map", Material(c.floor, 0));
    GameObject* box = Object("Crate", Vec3(0, 0.5f, 0));
    box->AddComponent<BoxCollider>()->SetSharedMaterial(Material(c.body, 0, c.mode));
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    Steps(10);  // settle
    const float v = 6.0f;
    rb->SetVelocity(Vec3(v, 0, 0));
    const float x0 = box->transform().position().x;
    Steps(300);
    const float slid = box->transform().position().x - x0;
    const float expected = v * v / (2 * c.mu * 9.81f);
    EXPECT_NEAR(slid, expected, expected * 0.12f) << "mu " << c.mu;
    EXPECT_LT(std::abs(rb->velocity().x), 0.01f);
    TearDown();
  }
}

TEST_F(PhysicsTest, FreezeAllHoldsTheBodyUntilItIsFreedInThePlane) {
  GameObject* hero = Capsule("Hero", Vec3(1, 3, 0));
  auto* rb = hero->GetComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  ASSERT_EQ(RigidbodyConstraints::FreezeAll, 126);
  rb->SetVelocity(Vec3(4, 4, 4));
  rb->AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
  Steps(100);
  EXPECT_EQ(hero->transform().position(), Vec3(1, 3, 0));
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));
  rb->SetConstraints(120);
  rb->SetVelocity(Vec3(1, 0, 3));
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
  Steps(25);
  const Vec3 p = hero->transform().position();
  EXPECT_LT(p.y, 3.0f - 0.5f * 9.81f * 0.25f + 0.3f);  // about half a second of free fall
  EXPECT_GT(p.x, 1.4f);
  EXPECT_EQ(p.z, 0.0f);
  EXPECT_EQ(hero->transform().rotation(), Quat(1, 0, 0, 0));
}

TEST_F(RoomTest, PausingFreezesEveryBodyAndResumingContinuesTheSameRun) {
  auto run = [&](bool pause) {
    SetUp();
    Room(Material(0.5f, 0.5f));
    GameObject* a = Capsule("A", Vec3(-2, 2, 0));
    GameObject* b = Ball("B", Vec3(2, 3, 0), 0.4f);
    a->GetComponent<Rigidbody>()->SetVelocity(Vec3(20, 12, 0));
    b->GetComponent<Rigidbody>()->SetVelocity(Vec3(-9, 4, 1));
    Steps(40);
    if (pause) {
      const Vec3 pa = a->transform().position(), pb = b->transform().position();
      const Vec3 va = a->GetComponent<Rigidbody>()->velocity();
      Physics::SetAutoSimulation(false);
      EXPECT_FALSE(Physics::autoSimulation());
      Steps(50);
      EXPECT_EQ(a->transform().position(), pa);
      EXPECT_EQ(b->transform().position(), pb);
      EXPECT_EQ(a->GetComponent<Rigidbody>()->velocity(), va);
      Physics::SetAutoSimulation(true);
    }
    Steps(60);
    const std::pair<Vec3, Vec3> out{a->transform().position(), b->transform().position()};
    TearDown();
    return out;
  };
  const auto straight = run(false);
  const auto paused = run(true);
  EXPECT_EQ(straight.first, paused.first);
  EXPECT_EQ(straight.second, paused.second);
}

TEST_F(RoomTest, AThousandStepsFromTheSameStartAreIdentical) {
  auto run = [&] {
    SetUp();
    Room(Material(0.4f, 0.6f));
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 8; ++i) {
      GameObject* g = i % 2 ? Ball(Numbered("S", i), Vec3(-4 + i, 2 + 0.3f * i, 0), 0.3f)
                            : Capsule(Numbered("C", i), Vec3(-4 + i, 3, 0));
      g->GetComponent<Rigidbody>()->SetVelocity(Vec3(10 - 3 * i, 5, i % 3));
      bodies.push_back(g);
    }
    Steps(1000);
    std::vector<Vec3> out;
    for (GameObject* g : bodies) out.push_back(g->transform().position());
    TearDown();
    return out;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(PhysicsTest, GravityChangeReachesSleepingBodies) {
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject* box = Object("Crate", Vec3(0, 0.5f, 0));
  box->AddComponent<BoxCollider>();
  auto* rb = box->AddComponent<Rigidbody>();
  Steps(250);
  ASSERT_TRUE(rb->IsSleeping());
  Physics::SetGravity(Vec3(0, 9.81f, 0));
  Steps(30);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(box->transform().position().y, 1.5f);
  EXPECT_EQ(Physics::gravity(), Vec3(0, 9.81f, 0));
}

// The flight line is drawn with semi-implicit Euler at the physics step and the
// project gravity; the body must fly exactly that path, at any step length.
TEST_F(PhysicsTest, FlightFollowsSemiImplicitEulerWithTheProjectGravity) {
  for (float step : {0.02f, 0.0021f}) {
    SetUp();
    Time::SetFixedDeltaTime(step);
    GameObject* hero = Capsule("Hero", Vec3(0, 10, 0));
    auto* rb = hero->GetComponent<Rigidbody>();
    const Vec3 v0(12, 9, 0);
    rb->SetVelocity(v0);
    Vec3 p(0, 10, 0), v = v0;
    for (int i = 0; i < 40; ++i) {
      engine_->Step(step);
      v += Physics::gravity() * step;
      p += v * step;
    }
    EXPECT_NEAR(glm::length(hero->transform().position() - p), 0.0f, 1e-3f) << step;
    EXPECT_NEAR(glm::length(rb->velocity() - v), 0.0f, 1e-3f) << step;
    TearDown();
  }
}

// Shells and the hero at launch speed never pass through a thin wall.
TEST_F(PhysicsTest, FastBodiesNeverPassThroughThinWalls) {
  struct Case {
    float radius, wall, speed;
  };
  for (const Case& c : {Case{0.1f, 0.1f, 60}, Case{0.1f, 0.05f, 60}, Case{0.25f, 0.1f, 40}, Case{0.5f, 0.1f, 60}}) {
    SetUp();
    StaticBox("Wall", Vec3(3, 0, 0), Vec3(c.wall, 4, 4));
    GameObject* shell = Ball("Shell", Vec3(0, 0, 0), c.radius);
    auto* rb = shell->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(120);
    rb->SetVelocity(Vec3(c.speed, 0, 0));
    float maxX = 0;
    for (int i = 0; i < 50; ++i) {
      Steps(1);
      maxX = std::max(maxX, shell->transform().position().x);
    }
    EXPECT_LT(maxX, 3.0f - c.wall / 2 - c.radius + 0.05f) << c.radius << " " << c.wall << " " << c.speed;
    EXPECT_LT(shell->transform().position().x, 3.0f) << c.radius << " " << c.wall << " " << c.speed;
    TearDown();
  }
}

TEST_F(PhysicsTest, NumbersThatAreNotNumbersAreRefused) {
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
  GameObject* ball = Ball("Ball", Vec3(5, 2, 0), 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  LogCapture log;
  rb->SetVelocity(Vec3(nan, 0, 0));
  rb->AddForce(Vec3(0, std::numeric_limits<float>::infinity(), 0), ForceMode::Impulse);
  rb->AddExplosionForce(nan, Vec3(0), 2);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  ball->transform().SetPosition(Vec3(nan, 1, 0));  // code moved it somewhere impossible
  GameObject* bad = Object("Bad", Vec3(nan, 0, 0));
  bad->AddComponent<BoxCollider>();  // stands at the origin instead
  Steps(60);
  EXPECT_TRUE(log.Contains("not a finite number", LogLevel::Error));
  EXPECT_TRUE(log.Contains("not a number", LogLevel::Error));
  // The world carries on: the ball still falls onto the floor and queries answer.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit, 10, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject(), ball);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

// Watches a body the way behaviours do: where its transform is in Update, and whether
// FixedUpdate sees the simulation's own pose.
class Watcher : public Component {
 public:
  std::vector<float> xs;
  int fixedMismatches = 0;
  void Update() override { xs.push_back(transform().position().x); }
  void FixedUpdate() override {
    if (transform().position() != gameObject().GetComponent<Rigidbody>()->position()) ++fixedMismatches;
  }
};

TEST_F(PhysicsTest, InterpolationSmoothsMotionBetweenSteps) {
  for (auto mode : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
    SetUp();
    GameObject* ball = Ball("Ball", Vec3(0, 0, 0), 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetInterpolation(mode);
    rb->SetVelocity(Vec3(6, 0, 0));
    auto* w = ball->AddComponent<Watcher>();
    for (int i = 0; i < 120; ++i) engine_->Step(1.0 / 60.0);  // 60 frames a second, 50 steps
    float worst = 0;
    for (std::size_t i = 10; i + 1 < w->xs.size(); ++i)
      worst = std::max(worst, std::abs((w->xs[i + 1] - w->xs[i]) - 0.1f));
    if (mode == RigidbodyInterpolation::None) {
      EXPECT_GT(worst, 0.05f);  // a frame without a step stands still
    } else {
      EXPECT_LT(worst, 0.002f);  // every frame moves 6/60
      EXPECT_EQ(w->fixedMismatches, 0);
      EXPECT_NEAR(rb->position().x - ball->transform().position().x, 0.06f, 0.07f);  // at most a step behind
    }
    // Code can still move it between steps.
    ball->transform().SetPosition(Vec3(-10, 0, 0));
    engine_->Step(1.0 / 60.0);
    EXPECT_LT(ball->transform().position().x, -9.5f);
    TearDown();
  }
}

TEST_F(PhysicsTest, MovingSceneryWakesWhatSleepsOnIt) {
  GameObject* shelf = StaticBox("Shelf", Vec3(0, 2, 0), Vec3(4, 0.2f, 4));
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  GameObject* box = Object("Crate", Vec3(0, 2.6f, 0));
  box->AddComponent<BoxCollider>();
  auto* rb = box->AddComponent<Rigidbody>();
  Steps(250);
  ASSERT_TRUE(rb->IsSleeping());
  shelf->transform().SetPosition(Vec3(10, 2, 0));  // pulled away under it
  Steps(60);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TeleportKinematicAndGravityFlags) {
  StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 20));
  GameObject* ball = Ball("Ball", Vec3(0, 3, 0), 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  // Moving the transform teleports the body.
  Steps(5);
  ball->transform().SetPosition(Vec3(8, 4, 0));
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, 8.0f, 1e-4f);
  EXPECT_GT(ball->transform().position().y, 3.9f);
  // No gravity: it floats at its velocity.
  rb->SetUseGravity(false);
  rb->SetVelocity(Vec3(0));
  Steps(20);
  EXPECT_NEAR(ball->transform().position().y, ball->transform().position().y, 0);
  const float y = ball->transform().position().y;
  Steps(20);
  EXPECT_NEAR(ball->transform().position().y, y, 1e-5f);
  // A kinematic body goes where it is moved and pushes dynamic ones out of the way.
  GameObject* crate = Object("Crate", Vec3(-3, 0.5f, 0));
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  Steps(5);
  rb->SetUseGravity(true);
  rb->SetIsKinematic(true);
  rb->SetPosition(Vec3(-6, 0.5f, 0));
  for (int i = 0; i < 50; ++i) {
    rb->MovePosition(Vec3(-6 + 0.1f * static_cast<float>(i + 1), 0.5f, 0));
    Steps(1);
  }
  EXPECT_NEAR(ball->transform().position().x, -1.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 1e-4f);  // kinematic: no gravity
  EXPECT_GT(crate->transform().position().x, -1.0f + 0.9f);   // pushed ahead of it
  rb->SetIsKinematic(false);
  Steps(60);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // fell back onto the floor
}

TEST_F(PhysicsTest, ImpulsesAndExplosions) {
  GameObject* a = Ball("A", Vec3(0, 0, 0), 0.5f);
  auto* rb = a->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetMass(2.0f);
  rb->AddForce(Vec3(10, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
  rb->AddForce(Vec3(0, 3, 0), ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().y, 3.0f, 1e-5f);
  rb->SetVelocity(Vec3(0));
  // An explosion 1 unit left of the surface pushes right, at half strength with radius 2.
  rb->AddExplosionForce(10, Vec3(-1.5f, 0, 0), 2.0f, 0, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.5f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
  rb->SetVelocity(Vec3(0));
  rb->AddExplosionForce(10, Vec3(-5, 0, 0), 2.0f, 0, ForceMode::Impulse);  // out of reach
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

}  // namespace
}  // namespace kf::test
