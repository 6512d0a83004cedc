// The physics wrapper against the same scene built directly on Bullet: 50 awake
// dynamic bodies (capsules, boxes, spheres) among 30 static boxes, stepped at
// 0.02 s; and 1,000 capsule casts and 1,000 ray casts in that scene.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/engine/Engine.h"

namespace {

using kf::Vec3;

// Each stepping benchmark runs exactly this many iterations, so every build simulates the same 60
// s (3000 * 0.02) from the same start. The cost of a step changes as the bodies fall and settle,
// so averages over different step counts could not be compared.
constexpr int kSteps = 3000;
constexpr float kDt = 0.02f;

// `half` holds half extents, the form btBoxShape takes; WrappedScene doubles them for SetSize.
struct StaticBox {
  Vec3 pos, half;
};
struct Dynamic {
  int kind;  // 0 capsule, 1 box, 2 sphere
  Vec3 pos, vel;
};

// The scene, shared by both builds: a floor, walls, a ceiling and 26 platforms.
std::vector<StaticBox> Statics() {
  std::vector<StaticBox> s;
  // The slabs are offset by their half thickness so that the inner faces bound a clear room: x
  // from -20 to 20 and y from 0 to 20.
  s.push_back({Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 3)});
  s.push_back({Vec3(0, 20.5f, 0), Vec3(20, 0.5f, 3)});
  s.push_back({Vec3(-20.5f, 10, 0), Vec3(0.5f, 10, 3)});
  s.push_back({Vec3(20.5f, 10, 0), Vec3(0.5f, 10, 3)});
  // Two rows of 13: i % 13 picks the column and i / 13 the row. Columns run from x -16 to 15.2 and
  // rows sit at y 4 and 10. For example, i = 14 gives column 1, row 1, so x -13.4, y 10. Platforms
  // are 1.6 wide and 2.6 apart, which leaves gaps of 1.0.
  for (int i = 0; i < 26; ++i)
    s.push_back({Vec3(-16 + 2.6f * static_cast<float>(i % 13), 4 + 6 * static_cast<float>(i / 13), 0),
                 Vec3(0.8f, 0.2f, 2)});
  return s;
}

std::vector<Dynamic> Dynamics() {
  std::vector<Dynamic> d;
  // The fixed seed gives both builds, and each repetition, the same bodies.
  std::uint32_t seed = 12345;
  auto rnd = [&] {
    // Unsigned overflow wraps modulo 2^32, which this generator relies on.
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays in [0,
    // 1) and cannot round up to 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Kinds rotate with i % 3: 17 capsules, 17 boxes and 16 spheres. Nothing checks for overlaps, so
  // a body may start inside a platform or another body.
  for (int i = 0; i < 50; ++i)
    d.push_back({i % 3, Vec3(-18 + 36 * rnd(), 1.5f + 17 * rnd(), 0), Vec3(-8 + 16 * rnd(), -4 + 8 * rnd(), 0)});
  return d;
}

// ---- raw Bullet ----
struct RawScene {
  // Declaration order matters: the world takes pointers to the four members above it, so they must
  // be built first and destroyed last. The world does not own the shapes or objects; the two
  // vectors do.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  RawScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as the wrapper does: only awake objects are re-bounded
    for (const StaticBox& s : Statics()) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.half.x, s.half.y, s.half.z)));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setFriction(0.7746f);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.pos.x, s.pos.y, s.pos.z)));
      o->forceActivationState(ISLAND_SLEEPING);  // as the wrapper does: no per-step bounds for scenery
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    for (const Dynamic& d : Dynamics()) {
      // Bullet's capsule height is the distance between the cap centres, so 1.0 plus two radii of
      // 0.4 is the 1.8 overall that WrappedScene sets.
      if (d.kind == 0) shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.0f));
      else if (d.kind == 1) shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      else shapes.push_back(std::make_unique<btSphereShape>(0.5f));
      btVector3 inertia;
      // A dynamic body left with zero inertia would never rotate, so it is worked out from the
      // shape for the mass of 1 used below.
      shapes.back()->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shapes.back().get(), inertia);
      ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(d.pos.x, d.pos.y, d.pos.z));
      auto b = std::make_unique<btRigidBody>(ci);
      b->setFriction(0.7746f);  // Bullet multiplies frictions: 0.7746^2 = 0.6, the wrapper's default
      // Movement stays in the XY plane with spin about Z only, matching the wrapper's freeze
      // constraints.
      b->setLinearFactor(btVector3(1, 1, 0));
      b->setAngularFactor(btVector3(0, 0, 1));
      b->setLinearVelocity(btVector3(d.vel.x, d.vel.y, 0));
      // Keeps settled bodies awake, so late steps still carry all 50.
      b->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get());
      objects.push_back(std::move(b));
    }
  }
  // Members are destroyed in reverse order, so the objects would go before the world and leave it
  // with dangling pointers. They are taken out first, while both are alive.
  ~RawScene() {
    for (auto& o : objects) {
      // upcast returns null for the plain collision objects used as scenery. Rigid bodies need
      // removeRigidBody because the dynamics world keeps lists of its own for them.
      if (auto* b = btRigidBody::upcast(o.get())) world.removeRigidBody(b);
      else world.removeCollisionObject(o.get());
    }
  }
};

// ---- the wrapper ----
class Listener : public kf::Component {
 public:
  int stays = 0;
  // The handler does almost nothing, so the gap between BM_WrapperStepWithListeners and
  // BM_WrapperStep is mainly the cost of the reports themselves.
  void OnCollisionStay(const kf::Collision& c) override { stays += c.contactCount(); }
};

struct WrappedScene {
  kf::Engine engine;
  kf::Scene* scene;
  explicit WrappedScene(bool listeners, kf::CollisionDetectionMode mode = kf::CollisionDetectionMode::Discrete) {
    engine.AddModule(std::make_unique<kf::PhysicsModule>());
    scene = &engine.scenes().active();
    for (const StaticBox& s : Statics()) {
      kf::GameObject* g = scene->CreateObject("static");
      g->transform().SetPosition(s.pos);
      // SetSize takes full extents: the floor's half (20, 0.5, 3) becomes (40, 1, 6).
      g->AddComponent<kf::BoxCollider>()->SetSize(s.half * 2.0f);
    }
    for (const Dynamic& d : Dynamics()) {
      kf::GameObject* g = scene->CreateObject("body");
      g->transform().SetPosition(d.pos);
      if (d.kind == 0) {
        auto* c = g->AddComponent<kf::CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
      } else if (d.kind == 1) {
        // Box and sphere keep their default sizes, and the mass is not set either. The comparison
        // holds only while those defaults equal RawScene's: a unit cube, a radius of 0.5 and a
        // mass of 1.
        g->AddComponent<kf::BoxCollider>();
      } else {
        g->AddComponent<kf::SphereCollider>();
      }
      auto* rb = g->AddComponent<kf::Rigidbody>();
      rb->SetConstraints(kf::RigidbodyConstraints::FreezePositionZ | kf::RigidbodyConstraints::FreezeRotationX |
                         kf::RigidbodyConstraints::FreezeRotationY);
      rb->SetSleepThreshold(0);
      rb->SetAngularDrag(0);
      rb->SetCollisionDetectionMode(mode);
      rb->SetVelocity(d.vel);
      if (listeners) g->AddComponent<Listener>();
    }
  }
};

void BM_RawBulletStep(benchmark::State& state) {
  RawScene s;
  // With zero substeps allowed, Bullet advances by exactly the time passed in and skips its
  // accumulator, so one iteration is one step.
  for (auto _ : state) s.world.stepSimulation(kDt, 0, kDt);
  state.counters["manifolds"] = s.dispatcher.getNumManifolds();
}

void StepWrapped(benchmark::State& state, bool listeners, kf::CollisionDetectionMode mode) {
  WrappedScene s(listeners, mode);
  kf::PhysicsWorld& w = s.scene->System<kf::PhysicsWorld>();
  for (auto _ : state) {
    w.Step(kDt);
    // Delivery is timed along with the step, with or without listeners.
    w.DeliverReports();
  }
  state.counters["bodies"] = w.bodyCount();
  state.counters["manifolds"] = w.impl().dispatcher->getNumManifolds();
}

void BM_WrapperStep(benchmark::State& state) { StepWrapped(state, false, kf::CollisionDetectionMode::Discrete); }
void BM_WrapperStepWithListeners(benchmark::State& state) {
  StepWrapped(state, true, kf::CollisionDetectionMode::Discrete);
}
void BM_WrapperStepContinuous(benchmark::State& state) {
  StepWrapped(state, false, kf::CollisionDetectionMode::Continuous);
}

// Cast origins and directions, the same for both builds.
struct Cast {
  Vec3 from, dir;
};
std::vector<Cast> Casts() {
  std::vector<Cast> c;
  std::uint32_t seed = 777;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 1000; ++i) {
    // The angle covers a full turn and gives a unit direction in the XY plane, so multiplying it
    // by kCastLength gives the true cast distance.
    const float a = 6.2831853f * rnd();
    c.push_back({Vec3(-19 + 38 * rnd(), 1 + 18 * rnd(), 0), Vec3(std::cos(a), std::sin(a), 0)});
  }
  return c;
}

constexpr float kCastLength = 8.0f;

void BM_RawBulletCasts(benchmark::State& state) {
  RawScene s;  // casts run on the scene as built, so both builds see the same poses
  s.world.updateAabbs();
  const auto casts = Casts();
  btCapsuleShape capsule(0.3f, 0.9f);
  const bool capsules = state.range(0) == 1;
  int hits = 0;
  for (auto _ : state) {
    // One iteration is all 1,000 casts, so a time of N microseconds means N nanoseconds per cast.
    for (const Cast& c : casts) {
      const btVector3 from(c.from.x, c.from.y, c.from.z);
      const btVector3 to = from + btVector3(c.dir.x, c.dir.y, c.dir.z) * kCastLength;
      if (capsules) {
        btCollisionWorld::ClosestConvexResultCallback cb(from, to);
        s.world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb);
        hits += cb.hasHit();
      } else {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        s.world.rayTest(from, to, cb);
        hits += cb.hasHit();
      }
    }
  }
  // The library picks the iteration count, so hits are divided by it. Close figures here and in
  // BM_WrapperCasts show that both builds find the same things.
  state.counters["hits/iter"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_WrapperCasts(benchmark::State& state) {
  WrappedScene s(false);
  const auto casts = Casts();
  const bool capsules = state.range(0) == 1;
  int hits = 0;
  for (auto _ : state) {
    for (const Cast& c : casts) {
      // The wrapper takes the two cap centres where Bullet takes a centre and a height: 0.45
      // either way makes the 0.9 of the raw capsule. From y 5 they are 5.45 and 4.55.
      if (capsules)
        hits += kf::Physics::CapsuleCast(c.from + Vec3(0, 0.45f, 0), c.from - Vec3(0, 0.45f, 0), 0.3f, c.dir,
                                         kCastLength, kf::Physics::kAllLayers);
      else
        hits += kf::Physics::Raycast(c.from, c.dir, kCastLength, kf::Physics::kAllLayers);
    }
  }
  state.counters["hits/iter"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

}  // namespace

// Every repetition calls the function again and so starts from a newly built scene.
BENCHMARK(BM_RawBulletStep)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapperStep)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapperStepWithListeners)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapperStepContinuous)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
// Arg 0 runs the ray casts and 1 the capsule casts. Casting leaves the scene unchanged, so no
// fixed iteration count is needed.
BENCHMARK(BM_RawBulletCasts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrapperCasts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
