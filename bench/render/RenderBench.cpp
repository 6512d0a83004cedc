// The frame the renderer must hold: 300 mesh renderers sharing 10 materials,
// 3 particle systems of 200 particles and 5 lines at 1280x720.
//  - BM_FrameOpenGL: a whole frame (simulation, frame building, drawing,
//    glFinish) through an offscreen context: frames per second and draw calls.
//  - BM_FramePipelinedOpenGL: the same without glFinish, as the game runs.
//  - BM_BuildFrameNull: the render step alone through the null backend: the
//    CPU cost of turning the scene into batches.
// Run as: SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c A,B bench_render
// (two cores for Mesa's software rasteriser). To see where the time goes:
// KF_BENCH_SIZE=WxH, KF_BENCH_COUNT=n, KF_BENCH_MESH=Box, KF_BENCH_NOSKY,
// KF_BENCH_NOFOG, KF_BENCH_NOSHADOW, KF_BENCH_SHADOWRES=n, KF_BENCH_UNLIT,
// KF_BENCH_NOPARTICLES. On a busy machine read cpuMsPerFrame, not the wall clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WindowModule.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
using namespace kf;

struct BenchScene {
  std::unique_ptr<Engine> engine;
  RenderModule* render = nullptr;
  WindowModule* window = nullptr;
  bool ok = false;

  explicit BenchScene(bool gpu) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine = std::make_unique<Engine>();
    EngineOptions o;
    o.headless = !gpu;
    // KF_BENCH_SIZE=WxH measures other sizes (how the cost scales with pixels).
    int width = 1280, height = 720;
    if (const char* size = std::getenv("KF_BENCH_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    o.width = width;
    o.height = height;
    engine->SetOptions(o);
    Screen::SetSize(width, height);
    auto w = std::make_unique<WindowModule>();
    window = w.get();
    auto r = std::make_unique<RenderModule>();
    render = r.get();
    ok = engine->AddModule(std::move(w)) && engine->AddModule(std::move(r));
    Build();
  }

  void Build() {
    Scene& s = engine->scenes().ResetActive("Bench");
    GameObject* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 4, -22});
    cam->transform().SetEulerAngles({8, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 55;
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor("_TopColor", {0.3f, 0.5f, 0.85f, 1});
    sky->SetColor("_HorizonColor", {0.95f, 0.85f, 0.7f, 1});
    if (!std::getenv("KF_BENCH_NOSKY")) RenderSettings::SetSkybox(sky);
    if (std::getenv("KF_BENCH_NOFOG")) RenderSettings::SetFog(false);
    if (std::getenv("KF_BENCH_NOSHADOW")) RenderSettings::Mutable().shadows = false;
    if (const char* r = std::getenv("KF_BENCH_SHADOWRES")) RenderSettings::Mutable().shadowResolution = std::atoi(r);

    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 10; ++i)
      mats.push_back(std::make_shared<Material>(std::getenv("KF_BENCH_UNLIT") ? ShaderKind::Unlit : ShaderKind::Lit, glm::vec4(0.3f + 0.07f * i, 0.8f - 0.05f * i, 0.5f, 1)));
    const char* meshes[] = {"Box", "RoundedBox(0.1)", "Sphere", "Cylinder"};
    const int count = std::getenv("KF_BENCH_COUNT") ? std::atoi(std::getenv("KF_BENCH_COUNT")) : 300;
    for (int i = 0; i < count; ++i) {
      GameObject* go = s.CreateObject("Mesh");
      go->transform().SetPosition({(i % 30) - 15.0f, (i / 30) * 1.2f - 2, 2.0f + (i % 7)});
      go->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
      go->transform().SetLocalScale(glm::vec3(0.8f));
      auto* r = go->AddComponent<MeshRenderer>();
      // KF_BENCH_MESH=Box draws one primitive only (how the cost follows triangle counts).
      const char* only = std::getenv("KF_BENCH_MESH");
      r->mesh = MeshRef::FromName(only ? only : meshes[i % 4]);
      r->SetSharedMaterial(mats[static_cast<std::size_t>(i % 10)]);
    }
    for (int k = 0; k < (std::getenv("KF_BENCH_NOPARTICLES") ? 0 : 3); ++k) {
      GameObject* go = s.CreateObject("Particles");
      go->transform().SetPosition({-8.0f + 8 * k, 2, 0});
      auto* ps = go->AddComponent<ParticleSystem>();
      ps->maxParticles = 200;
      ps->looping = true;
      ps->duration = 100;
      ps->startLifetime = {1000, 1000};
      ps->startSpeed = {0.2f, 0.8f};
      ps->shape = ParticleShape::Sphere;
      ps->rateOverTime = 0;
      ps->bursts = {{0, 200}};
      ps->randomSeed = 1 + k;
    }
    for (int k = 0; k < 5; ++k) {
      GameObject* go = s.CreateObject("Line");
      auto* lr = go->AddComponent<LineRenderer>();
      for (int p = 0; p < 10; ++p) lr->positions.push_back({-10.0f + 2 * p, 5.0f + k + 0.3f * (p % 2), -1});
    }
    engine->StepFrames(2);
  }
};

void BM_FrameOpenGL(benchmark::State& state) {
  BenchScene b(true);
  if (!b.ok || !b.render->gpu()) {
    state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  // The process's CPU time counts the rasteriser threads too: on a busy
  // machine it still tells how much work a frame is, whatever the wall clock says.
  auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
  };
  const double cpu0 = cpuNow();
  for (auto _ : state) {
    b.engine->Step();
    Gl().Finish();
  }
  const double cpuPerFrame = (cpuNow() - cpu0) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpuMsPerFrame"] = cpuPerFrame * 1000.0;
  // Two cores share that work at best evenly: the frame rate two dedicated cores would give.
  state.counters["fps2coresBound"] = 2.0 / cpuPerFrame;
  state.counters["drawCalls"] = b.render->stats().drawCalls;
  state.counters["particles"] = b.render->stats().particles;
  state.counters["instances"] = b.render->stats().instances;
}
BENCHMARK(BM_FrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own loop: no glFinish, so the rasteriser threads finish a frame
// while the main thread builds the next (the swap bounds how far it runs ahead).
void BM_FramePipelinedOpenGL(benchmark::State& state) {
  BenchScene b(true);
  if (!b.ok || !b.render->gpu()) {
    state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  for (auto _ : state) b.engine->Step();
  Gl().Finish();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = b.render->stats().drawCalls;
}
BENCHMARK(BM_FramePipelinedOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildFrameNull(benchmark::State& state) {
  BenchScene b(false);
  for (auto _ : state) b.render->Render();
  state.counters["drawCalls"] = b.render->stats().drawCalls;
  state.counters["particles"] = b.render->stats().particles;
}
BENCHMARK(BM_BuildFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
