// Engine core costs: a frame of many updating objects, instantiating a large
// template, a Prefs save of one changed key, and tearing a large scene down.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Template.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

struct Spinner : Component {
  float speed = 1;
  float angle = 0;
  Ref<GameObject> buddy;
  void Update() override { angle += speed * Time::deltaTime(); }
  void Describe(FieldVisitor& f) override {
    f("speed", speed);
    f("buddy", buddy);
  }
};
KF_REGISTER_COMPONENT(Spinner);

void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) engine.scenes().active().CreateObject("o")->AddComponent<Spinner>();
  engine.time().autoSimulation = false;  // the frame's own cost, without fixed steps
  engine.Step();
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameOf1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  Engine engine;
  nlohmann::ordered_json root = {{"name", "Root"}, {"children", nlohmann::ordered_json::array()}};
  for (int i = 0; i < 199; ++i) {
    std::string name = "c";  // built step by step: GCC 12 misreads "c" + to_string under -O2
    name += std::to_string(i);
    root["children"].push_back({{"name", name},
                                {"position", {i, 0, 0}},
                                {"components", {{{"type", "Spinner"}, {"speed", i}, {"buddy", "c0"}}}}});
  }
  std::string error;
  auto t = Template::FromJson({{"objects", {root}}}, "bench", error);
  if (!t) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    GameObject* go = Instantiate(*t);
    state.PauseTiming();
    engine.scenes().active().DestroyImmediate(go);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_PrefsSaveOneChangedKey(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("kf-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    PrefsStore p((dir / "prefs.sqlite").string());
    for (int i = 0; i < 40; ++i) p.SetInt("key" + std::to_string(i), i);
    p.Save();
    int v = 0;
    for (auto _ : state) {
      p.SetInt("SoftCoins", ++v);
      p.Save();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveOneChangedKey)->Unit(benchmark::kMicrosecond)->ComputeStatistics("median", [](const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[s.size() / 2];
});

// Tearing down a scene of N sibling objects (as at exit) must grow linearly
// with N; the complexity fit shows it.
void BM_TeardownOfSiblings(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene scene("teardown", true);
      GameObject* parent = scene.CreateObject("parent");
      for (int i = 0; i < n; ++i) {
        scene.CreateObject("root")->AddComponent<Spinner>();
        scene.CreateObject("child", &parent->transform())->AddComponent<Spinner>();
      }
      state.ResumeTiming();
      scene.Clear();
    }
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TeardownOfSiblings)->RangeMultiplier(4)->Range(1 << 10, 80000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
