// The cost of a fight, headless (logic and physics, no drawing): a frame of a
// floor with 10, 50, 100 and 200 attacking soldiers (their ticks, line-of-fire
// rays, animators, limb solvers, kinematic ragdolls and the shells in flight),
// next to a plain physics step of the same bodies in the same run; and the same
// pair for the densest authored stage.
// Goals: the frame grows linearly with the soldiers (the per-soldier cost stays
// flat), and the densest authored stage's frame costs at most 2x its physics step.
#include <benchmark/benchmark.h>

#include "GameScenarios.h"

#include <cmath>
#include <memory>
#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "enemies/ShellController.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"

namespace kf {
namespace {

struct FightWorld : test::GameWorld {
  EnemyControll* list = nullptr;
  Player* hero = nullptr;
  int soldiers = 0;
  std::string label;

  // Soldiers around the hero, all with a clear line of fire, at distances drawn the same way
  // whatever their number (6 to 16 units, above the hero's floor), so the shells in flight grow
  // with the soldiers and nothing else. Every ten stand in a slice of their own, 4 units deeper
  // than the last (they fire from the play plane all the same): a stage never crowds more
  // soldiers around one spot, and the count must not crowd the queries either.
  explicit FightWorld(int n) {
    Scene& s = scene();
    test::Box(s, "Floor", Vec3(0, -0.5f, 0), Vec3(8, 1, 6), "Map");
    GameObject* stage = s.CreateObject("Stage");
    list = stage->AddComponent<EnemyControll>();
    stage->AddComponent<ShellController>();
    auto soldier = AssetDatabase::Load<Template>("SoldierRifle");
    for (int i = 0; soldier && i < n; ++i) {
      // A golden-angle spiral over the upper half-annulus: even, and the same for every slice.
      const int k = i % 10, slice = i / 10;
      const float u = std::fmod(0.618034f * static_cast<float>(k + 3 * slice), 1.0f);
      const float v = std::fmod(0.754878f * static_cast<float>(k + 7 * slice), 1.0f);
      const float angle = 0.15f + 2.84f * u, radius = 6.0f + 10.0f * v;
      const float z = slice == 0 ? 0.0f : (slice % 2 ? 1.0f : -1.0f) * 4.0f * static_cast<float>((slice + 1) / 2);
      const Vec3 at(radius * std::cos(angle), 0.5f + radius * std::sin(angle), z);
      Instantiate(*soldier, at, Quat(1, 0, 0, 0), &stage->transform());
    }
    label = std::to_string(n) + " soldiers";
    Begin();
  }
  // The shipped stage template holding the most enemies.
  explicit FightWorld(const std::string& stageName) {
    auto t = AssetDatabase::Load<Template>(stageName);
    if (t) Instantiate(*t);
    list = engine->services().FindService<EnemyControll>();
    label = stageName;
    Begin();
  }
  void Begin() {
    hero = test::SpawnHero(Vec3(0, 0.9f, 0));
    if (hero) hero->SetInvulnerable(true);  // a steady fight: shots land, nobody dies
    engine->StepFrames(2);
    if (list) list->StartAttacks();
    engine->StepFrames(240);  // past the start delays: charges, shots and shells in flight
    soldiers = list ? list->EnemiesCount() : 0;
  }
};

// The authored stage with the most enemies.
std::string DensestStage() {
  std::string best;
  int most = -1;
  for (int i = 1; i <= 40; ++i) {
    const std::string name = "Location " + std::to_string(i);
    if (!AssetDatabase::Exists("template", name)) continue;
    auto t = AssetDatabase::Load<Template>(name);
    int n = 0;
    for (auto& go : t->prototype().objects()) n += go->GetComponent<Enemy>() ? 1 : 0;
    if (n > most) {
      most = n;
      best = name;
    }
  }
  return best;
}

void Report(benchmark::State& state, const FightWorld& w) {
  state.SetLabel(w.label);
  state.counters["soldiers"] = w.soldiers;
  if (w.soldiers > 0)
    state.counters["s/soldier"] =
        benchmark::Counter(static_cast<double>(w.soldiers), benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

// A whole frame at 60 frames per second: the fixed steps it holds (50 per second) and the logic.
void BM_FightFrame(benchmark::State& state) {
  FightWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.engine->StepFrames(1, 1.0 / 60.0);
  Report(state, w);
}
BENCHMARK(BM_FightFrame)->Arg(0)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// One physics step of the same bodies, nothing else.
void BM_FightPhysicsStep(benchmark::State& state) {
  FightWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) Physics::Simulate(0.02f);
  Report(state, w);
}
BENCHMARK(BM_FightPhysicsStep)->Arg(0)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DensestStageFrame(benchmark::State& state) {
  FightWorld w(DensestStage());
  for (auto _ : state) w.engine->StepFrames(1, 1.0 / 60.0);
  Report(state, w);
}
BENCHMARK(BM_DensestStageFrame)->Unit(benchmark::kMicrosecond);

void BM_DensestStagePhysicsStep(benchmark::State& state) {
  FightWorld w(DensestStage());
  for (auto _ : state) Physics::Simulate(0.02f);
  Report(state, w);
}
BENCHMARK(BM_DensestStagePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kf
