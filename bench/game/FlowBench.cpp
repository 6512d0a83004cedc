// The level flow's hitches: loading a stage (instantiating one of the shipped
// floor templates with its physics bodies, repainting it and placing the hero)
// happens inside one frame; a save is written after every stage. Target: a
// stage load well under one 60 Hz frame (16 ms) on one core.
#include <benchmark/benchmark.h>

#include "GameScenarios.h"

#include <filesystem>
#include <memory>

#include "core/BaseLevel.h"
#include "core/FileSystem.h"
#include "core/GameFile.h"
#include "core/GameHandler.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

// The shared game scenario with the first level's scene loaded.
struct FlowWorld : test::GameWorld {
  BaseLevel* level = nullptr;

  FlowWorld() {
    Log::SetPrintLevel(LogLevel::Error);
    engine->scenes().LoadBuildList();
    SceneLoad::ResetCache();
    engine->scenes().LoadSceneNow("LVL$City$1");
    level = GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr;
  }
};

void BM_LoadAndUnloadStage(benchmark::State& state) {
  FlowWorld w;
  if (!w.level) {
    state.SkipWithError("no level scene");
    return;
  }
  const int index = static_cast<int>(state.range(0));
  w.level->SetCurrStageNumber(index);
  w.level->LoadStage(index);
  if (!w.level->CurrentStage()) {
    state.SkipWithError("the stage did not load");
    return;
  }
  state.counters["objects"] = static_cast<double>(w.engine->scenes().active().objects().size());
  w.level->UnloadStage(w.level->CurrentStage());
  w.engine->Step();
  for (auto _ : state) {
    w.level->SetCurrStageNumber(index);
    w.level->LoadStage(index);
    benchmark::DoNotOptimize(w.level->CurrentStage());
    w.level->UnloadStage(w.level->CurrentStage());
    w.engine->Step();  // the destroyed stage goes at the end of the frame
  }
}
BENCHMARK(BM_LoadAndUnloadStage)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_SaveProgress(benchmark::State& state) {
  FlowWorld w;
  int stage = 0;
  for (auto _ : state) FileSystem::SaveFile(GameFile{7, stage++ & 7});  // temporary file, flush, rename
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_GameFileRoundTrip(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    auto f = GameFile::Deserialize(GameFile::Serialize(GameFile{7, 3}), error);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_GameFileRoundTrip);

}  // namespace
}  // namespace kf

