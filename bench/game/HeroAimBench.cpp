// The hero's aiming frame in a stage: the aim step, ten trajectory points, the
// capsule casts that trim the drawn path, the breakable-assist line cast and
// the enemy-in-path line cast. Target: under 100 microseconds per frame on one core.
#include <benchmark/benchmark.h>

#include "GameScenarios.h"
#include "InputScenarios.h"

#include <memory>
#include <string>

#include "core/TimeControll.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"
#include "player/HoverJump.h"
#include "player/LineTrajectory.h"
#include "player/Player.h"

namespace kf {
namespace {

// The shared game scenario (engine with physics, the composition root) with the
// hero in the first shipped stage, a camera and the flight line.
struct AimWorld : test::GameWorld {
  Player* hero = nullptr;
  bool realStage = false;

  AimWorld() {
    Scene& s = scene();
    s.CreateObject("Time")->AddComponent<TimeControll>();
    GameObject* cam = s.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vec3(0, 3, -18));
    GameObject* line = s.CreateObject("Line");
    auto* lr = line->AddComponent<LineRenderer>();
    auto* lt = s.CreateObject("LineTrajectory")->AddComponent<LineTrajectory>();
    lt->baseLine = lr;
    lt->point = &s.CreateObject("Marker")->transform();
    // A stage template when the level data has one, else a floor of the same build.
    if (auto stage = AssetDatabase::Exists("template", "Location 1") ? AssetDatabase::Load<Template>("Location 1")
                                                                        : nullptr) {
      Instantiate(*stage);
      realStage = true;
    } else {
      test::Box(s, "Floor", Vec3(0, -0.5f, 0), Vec3(36, 1, 6), "Map");
      test::Box(s, "Ceiling", Vec3(0, 9.5f, 0), Vec3(36, 1, 6), "Map");
      test::Box(s, "WallL", Vec3(-18.5f, 4.5f, 0), Vec3(1, 11, 6), "Map");
      test::Box(s, "WallR", Vec3(18.5f, 4.5f, 0), Vec3(1, 11, 6), "Map");
      test::Box(s, "Ledge", Vec3(6, 4, 0), Vec3(6, 0.5f, 6), "Map");
      test::Box(s, "Glass", Vec3(10, 1.5f, 0), Vec3(0.3f, 3, 6), "Breakable");
      test::Box(s, "BorderFront", Vec3(0, 4.5f, -3.5f), Vec3(36, 11, 1), "Border");
    }
    hero = test::SpawnHero(Vec3(0, 0.9f, 0));
    engine->StepFrames(3);
  }
};

// Arg 0: a path clear of the scenery (all nine capsule casts run); arg 1: a steep path
// that meets a ledge (the casts stop at the hit).
void BM_HeroAimingFrame(benchmark::State& state) {
  AimWorld w;
  const bool clear = state.range(0) == 0;
  w.hero->PlayerTeleport(clear ? Vec3(-12.5f, 0.9f, 0) : Vec3(0, 0.9f, 0));
  w.engine->StepFrames(2);
  HoverJump& aim = w.hero->hoverJump();
  aim.StartAt(glm::vec2(640, 360));
  test::PointerMove(glm::vec2(640, 360) + (clear ? glm::vec2(160, 20) : glm::vec2(120, 110)));
  Input::BeginFrame();
  for (auto _ : state) {
    aim.Update(*w.hero);  // aim step, points, trimmed line (capsule casts), assist line cast
    benchmark::DoNotOptimize(aim.GetEnemyInTrajectory());  // the second line cast
  }
  const int drawn = LineTrajectory::Singleton ? static_cast<int>(LineTrajectory::Singleton->drawn().size()) : 0;
  state.SetLabel(std::string(w.realStage ? "Location 1" : "built floor") + (drawn == 10 ? ", path clear" : ", path trimmed"));
}
BENCHMARK(BM_HeroAimingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
