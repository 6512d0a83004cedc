// What cutting level geometry away around the hero costs: a floor as stagegen
// builds it (boxes six units deep, the back wall, platforms and pillars in the
// "_Cutaway" materials) seen by the game's side camera at 1280x720, the hero
// (a capsule) just under a platform.
//  - BM_CutawayFrameOpenGL/0: under the platform with no focus (the level
//    drawn whole, the plain shader); /1: the same with the hero's focus (the
//    cut-away variant draws the level's batches); /2: the focus in the open
//    (nothing in front of him: the plain shader again). Compare cpuMsPerFrame
//    and drawCalls: the variant must add no call.
//  - BM_CutawayBuildNull/0..2: the frame builder alone, which tests the
//    cut-able meshes against the opening.
// Run as: SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c A,B bench_render --benchmark_filter=Cutaway
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Cutaway.h"
#include "platform/render/GlApi.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WindowModule.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
using namespace kf;

struct FloorScene {
  std::unique_ptr<Engine> engine;
  RenderModule* render = nullptr;
  GameObject* hero = nullptr;
  bool ok = false;

  FloorScene(bool gpu, int mode) {
    const bool underPlatform = mode != 2;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine = std::make_unique<Engine>();
    EngineOptions o;
    o.headless = !gpu;
    o.width = 1280;
    o.height = 720;
    engine->SetOptions(o);
    Screen::SetSize(1280, 720);
    auto r = std::make_unique<RenderModule>();
    render = r.get();
    ok = engine->AddModule(std::make_unique<WindowModule>()) && engine->AddModule(std::move(r));
    Scene& s = engine->scenes().ResetActive("CutawayBench");
    RenderSettings::ResetDefaults();
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor("_TopColor", {0.3f, 0.5f, 0.85f, 1});
    RenderSettings::SetSkybox(sky);
    RenderSettings::Mutable().shadows = true;
    auto level = [](const glm::vec4& c) {
      auto m = std::make_shared<Material>(ShaderKind::Lit, c);
      m->SetFloat("_Cutaway", 1);
      return m;
    };
    auto floor = level({0.55f, 0.45f, 0.35f, 1}), walls = level({0.85f, 0.8f, 0.7f, 1}), balks = level({0.4f, 0.4f, 0.4f, 1});
    auto box = [&](const glm::vec3& at, const glm::vec3& size, std::shared_ptr<Material> m, const char* mesh = "Box") {
      GameObject* go = s.CreateObject("Box");
      go->transform().SetPosition(at);
      go->transform().SetLocalScale(size);
      auto* mr = go->AddComponent<MeshRenderer>();
      mr->mesh = MeshRef::FromName(mesh);
      mr->SetSharedMaterial(std::move(m));
      return go;
    };
    box({0, -0.5f, 0}, {40, 1, 6}, floor);
    box({0, 9.5f, 0}, {40, 1, 6}, balks);
    box({0, 4.5f, 3.25f}, {40, 10, 0.5f}, walls);
    for (int k = 0; k < 6; ++k) box({-15.0f + 6 * k, k % 2 ? 6.5f : 3.5f, 0}, {4, 1, 6}, floor);
    for (int k = 0; k < 4; ++k) box({-13.0f + 8 * k, 4.5f, 0}, {1, 8, 6}, balks);
    // The hero grazes the underside of the platform at x -3 (or stands in the open at x 1).
    const float x = underPlatform ? -3.0f : 1.0f, y = underPlatform ? 2.05f : 0.9f;
    hero = box({x, y, 0}, {0.7f, 1.8f, 0.7f}, std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.15f, 0.15f, 0.3f, 1)),
               "Capsule");
    auto* f = hero->AddComponent<CutawayFocus>();
    f->offset = {0, 0.45f, 0};
    f->size = {2.0f, 2.7f};
    f->SetEnabled(mode != 0);
    GameObject* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({x, 4.5f, -18});
    cam->AddComponent<Camera>()->fieldOfView = 28;
    engine->StepFrames(2);
  }
};

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void BM_CutawayFrameOpenGL(benchmark::State& state) {
  FloorScene b(true, static_cast<int>(state.range(0)));
  if (!b.ok || !b.render->gpu()) {
    state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  const double cpu0 = CpuNow();
  for (auto _ : state) {
    b.engine->Step();
    Gl().Finish();
  }
  const double cpu = (CpuNow() - cpu0) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["cpuMsPerFrame"] = cpu * 1000.0;
  state.counters["drawCalls"] = b.render->stats().drawCalls;
  state.counters["cutAway"] = b.render->stats().cutAway;
}
BENCHMARK(BM_CutawayFrameOpenGL)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CutawayBuildNull(benchmark::State& state) {
  FloorScene b(false, static_cast<int>(state.range(0)));
  for (auto _ : state) b.render->Render();
  state.counters["drawCalls"] = b.render->stats().drawCalls;
  state.counters["cutAway"] = b.render->stats().cutAway;
}
BENCHMARK(BM_CutawayBuildNull)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
