// The frame a player sees on the densest authored stage: the level scene of
// its level (camera, sun, fog, sky and colour scheme), the hero out of the
// start elevator, every soldier attacking, the HUD drawn over it, through
// OpenGL at 1280x720 (KF_BENCH_SIZE=WxH for another size). Each iteration is
// a whole frame (logic, physics, drawing) ended with glFinish, so a software
// rasteriser's threads are counted.
// Goal: 60 frames a second at 1280x720 on two cores of Mesa's software renderer:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c A,B bench_game --benchmark_filter=StageRender
// KF_RENDER_SCALE=0.4...1 fixes the 3D view's render scale (default 1: the
// full-size picture a fast device gets; the game lowers it on a slow one).
// Also reported: the render scale, draw calls of the last frame, and
// KF_BENCH_SCREENSHOT=FILE writes the last frame; KF_BENCH_STAGE="LVL$City$1 1 5"
// draws another stage (scene, level number, stage index). To see where the
// time goes: KF_BENCH_NOUI, KF_BENCH_NOSHADOW, KF_BENCH_NOFOG; KF_BENCH_DUMPUI
// lists each canvas's interface draw commands (page, vertices) after the run;
// KF_BENCH_PASSES reports the milliseconds of each pass per frame ("before":
// logic and culling up to the frame's start; a pass's share holds the CPU
// work of submitting it; "present": the swap and what follows), waiting for
// the device after every pass, so the frames are slower than unprobed ones.
#include <benchmark/benchmark.h>

#include "GameScenarios.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LoadingScreen.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyControll.h"
#include "platform/assets/Template.h"
#include "platform/render/GlApi.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WindowModule.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiMesh.h"
#include "platform/scene/Transform.h"
#include "player/Player.h"
#include "player/PlayerStateController.h"
#include "ui/MenuUI.h"

namespace kf {
namespace {

// The authored stage with the most enemies, and the level scene that plays it.
struct StagePick {
  std::string scene;
  int level = 0, stage = 0, enemies = -1;
};

struct StageWorld : test::GameWorld {
  RenderModule* render = nullptr;
  EnemyControll* list = nullptr;
  bool ok = false;
  std::string error;

  StageWorld(const std::string& sceneName, int levelNumber, int stageIndex) : GameWorld(true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineOptions o;
    o.width = 1280;
    o.height = 720;
    if (const char* size = std::getenv("KF_BENCH_SIZE")) std::sscanf(size, "%dx%d", &o.width, &o.height);
    if (const char* shot = std::getenv("KF_BENCH_SCREENSHOT")) o.screenshotPath = shot;
    engine->SetOptions(o);
    Screen::SetSize(o.width, o.height);
    auto w = std::make_unique<WindowModule>();
    auto r = std::make_unique<RenderModule>();
    render = r.get();
    if (!engine->AddModule(std::move(w)) || !engine->AddModule(std::move(r)) ||
        !engine->AddModule(std::make_unique<UiModule>()) || !render->gpu()) {
      error = "no OpenGL context (set SDL_VIDEODRIVER=offscreen)";
      return;
    }
    if (!engine->scenes().LoadBuildList()) {
      error = "the build's scene list does not load";
      return;
    }
    Prefs::SetInt("gdpr_accepted", 1);
    FileSystem::SaveFile(GameFile{levelNumber, stageIndex});
    if (!engine->scenes().LoadSceneNow(sceneName)) {
      error = "the scene " + sceneName + " does not load";
      return;
    }
    auto level = [] { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; };
    if (!engine->StepUntil([&] { return level() && MenuUI::Instance && LoadingScreen::IsShown; }, 600)) {
      error = "the level menu does not show";
      return;
    }
    engine->StepFrames(1);
    MenuUI::Instance->Play();
    if (!engine->StepUntil([&] { return level()->CurrentStage(); }, 10)) {
      error = "the stage does not load";
      return;
    }
    Stage* stage = level()->CurrentStage();
    auto* start = stage->startElevator->gameObject().GetComponent<StartElevator>();
    auto* hero = GameHandler::Singleton->Player()->GetComponent<Player>();
    engine->StepUntil([&] { return start->heroReleased() && !hero->StateController().PlayerControll(); }, 900);
    hero->SetInvulnerable(true);  // a steady fight: shots land, nobody dies
    list = engine->services().FindService<EnemyControll>();
    engine->StepFrames(120);  // the attacks under way: charges, shots and shells in flight
    ok = true;
  }
};

StagePick DensestStage() {
  StagePick best;
  // Levels 1 to 3 play these stages (the scenes' stage lists); the count is of enemy marks.
  const struct {
    const char* scene;
    int level;
    std::vector<std::string> stages;
  } levels[] = {
      {"LVL$City$1", 1, {"Location 1", "Location 2", "Location 3", "Location 4", "Location 5", "Location 6", "Location 7", "Location 8"}},
      {"LVL$Industrial$3", 3, {"Location 5", "Location 6", "Location 7", "Location 8", "Location 9", "Location 10", "Location 11", "Location 12"}},
  };
  for (const auto& l : levels)
    for (int i = 1; i < 7; ++i) {  // the fight stages
      auto t = AssetDatabase::Load<Template>(l.stages[static_cast<std::size_t>(i)]);
      if (!t) continue;
      int n = 0;
      std::function<void(GameObject&)> count = [&](GameObject& go) {
        n += go.GetComponent<Enemy>() ? 1 : 0;
        for (Transform* c : go.transform().children()) count(c->gameObject());
      };
      for (auto& go : t->prototype().objects()) count(*go);
      if (n > best.enemies) best = {l.scene, l.level, i, n};
    }
  return best;
}

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BM_StageRenderFrame(benchmark::State& state) {
  AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
  StagePick pick = DensestStage();
  // KF_BENCH_STAGE="LVL$City$1 1 5" draws another stage (scene, level number, stage index).
  if (const char* other = std::getenv("KF_BENCH_STAGE")) {
    char scene[64] = {};
    if (std::sscanf(other, "%63s %d %d", scene, &pick.level, &pick.stage) == 3) pick.scene = scene;
  }
  StageWorld w(pick.scene, pick.level, pick.stage);
  if (!w.ok) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  // Where the time goes: KF_BENCH_NOUI hides every canvas, KF_BENCH_NOSHADOW
  // turns shadows off, KF_BENCH_NOFOG the fog.
  if (std::getenv("KF_BENCH_NOUI"))
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) c->SetEnabled(false);
  if (std::getenv("KF_BENCH_NOSHADOW")) RenderSettings::Mutable().shadows = false;
  if (std::getenv("KF_BENCH_NOFOG")) RenderSettings::SetFog(false);
  std::map<std::string, double> passMs;
  double mark = 0;
  const bool probe = std::getenv("KF_BENCH_PASSES") != nullptr;
  if (probe)
    w.render->backend().SetPassProbe([&](const char* pass) {
      const double now = WallSeconds();
      passMs[pass] += (now - mark) * 1000.0;
      mark = now;
    });
  const double cpu0 = CpuSeconds();
  double texels = 0;
  for (auto _ : state) {
    mark = WallSeconds();
    w.engine->StepFrames(1, 1.0 / 60.0);
    Gl().Finish();
    if (probe) passMs["present"] += (WallSeconds() - mark) * 1000.0;
    texels += w.render->stats().texelsUploaded;
  }
  w.render->backend().SetPassProbe(nullptr);
  if (std::getenv("KF_BENCH_DUMPUI")) {
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
      UiDrawList l;
      UiRenderer::BuildCanvas(*c, l);
      l.Batch();
      double area = 0;
      for (std::size_t i = 0; i + 2 < l.vertices.size(); i += 3) {
        glm::vec2 a = l.vertices[i].pos, b = l.vertices[i + 1].pos, d = l.vertices[i + 2].pos;
        area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
      }
      std::fprintf(stderr, "canvas %s: %zu commands, %zu vertices, %.0f px covered\n", c->transform().Path().c_str(),
                   l.cmds.size(), l.vertices.size(), area);
      for (auto& cmd : l.cmds) std::fprintf(stderr, "  page %d, %u vertices%s\n", cmd.page, cmd.count, cmd.clipped ? ", clipped" : "");
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.SetLabel(pick.scene + " stage " + std::to_string(pick.stage));
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["cpuMsPerFrame"] = (CpuSeconds() - cpu0) * 1000.0 / std::max(1.0, frames);
  state.counters["drawCalls"] = w.render->stats().drawCalls;
  state.counters["drawCalls2D"] = w.render->stats().drawCalls2D;
  state.counters["triangles"] = w.render->stats().triangles;
  state.counters["texelsUploadedPerFrame"] = texels / std::max(1.0, frames);
  state.counters["renderScale"] = w.render->renderScale();
  state.counters["enemies"] = w.list ? w.list->EnemiesCount() : 0;
  for (const auto& [pass, ms] : passMs) state.counters["ms_" + pass] = ms / std::max(1.0, frames);
}
// A fixed count of frames, so the benchmark runs once in one GL context: the interface's atlas
// pages live only on the GPU once uploaded, and a second run's new context would find them gone
// (drawn white, which is neither the picture nor its cost).
BENCHMARK(BM_StageRenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);

}  // namespace
}  // namespace kf
