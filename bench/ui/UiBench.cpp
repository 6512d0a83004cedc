// A screen of 150 widgets with 40 texts whose numbers change every frame: the
// CPU cost of one interface frame (event routing, widget tints, layout, text,
// geometry and the 2D batch) and the draw calls it needs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"

namespace kf {
namespace {

struct Screen150 {
  std::unique_ptr<Engine> engine;
  std::vector<Text*> counters;
  int widgets = 0;

  Screen150() {
    AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
    engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
    Screen::SetSize(1280, 720);
    EngineOptions o;
    o.headless = true;
    engine->SetOptions(o);
    // The render module without a window: the null backend counts what it would draw.
    engine->AddModule(std::make_unique<RenderModule>());
    engine->AddModule(std::make_unique<UiModule>());
    Scene& s = engine->scenes().active();
    GameObject* root = s.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    SpriteRef panel = Sprites::Load("demo/panel");
    SpriteRef icon = Sprites::Load("demo/heart");
    auto rect = [&](Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
      GameObject* go = s.CreateObject(name, parent);
      auto* rt = go->AddComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->anchoredPosition = pos;
      rt->sizeDelta = size;
      ++widgets;
      return go;
    };
    // 40 cells: a sliced background, an icon and a changing number (120 widgets).
    for (int i = 0; i < 40; ++i) {
      glm::vec2 at(120.0f + (i % 10) * 180.0f, 200.0f + (i / 10) * 180.0f);
      GameObject* cell = rect(&root->transform(), "Cell", at, {160, 160});
      Image* bg = cell->AddComponent<Image>();
      bg->sprite = panel;
      bg->type = ImageType::Sliced;
      cell->AddComponent<Button>();
      rect(&cell->transform(), "Icon", {80, 100}, {64, 56})->AddComponent<Image>()->sprite = icon;
      Text* t = rect(&cell->transform(), "Count", {80, 40}, {150, 50})->AddComponent<Text>();
      t->alignment = TextAnchor::MiddleCenter;
      t->fontSize = 34;
      counters.push_back(t);
    }
    // 30 more: toggles, sliders and plain images along the top.
    for (int i = 0; i < 10; ++i) {
      GameObject* tg = rect(&root->transform(), "Toggle", {100.0f + i * 170, 1000}, {60, 60});
      tg->AddComponent<Image>()->sprite = panel;
      tg->AddComponent<Toggle>();
      GameObject* sl = rect(&root->transform(), "Slider", {100.0f + i * 170, 930}, {150, 20});
      sl->AddComponent<Image>()->sprite = panel;
      sl->AddComponent<Slider>();
      rect(&root->transform(), "Deco", {100.0f + i * 170, 870}, {40, 40})->AddComponent<Image>()->sprite = icon;
    }
    engine->Step();
  }
};

void BM_UiFrame150Widgets40ChangingTexts(benchmark::State& state) {
  Screen150 screen;
  long long n = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < screen.counters.size(); ++i)
      screen.counters[i]->text = std::to_string((n * 7 + static_cast<long long>(i) * 131) % 100000);
    ++n;
    screen.engine->Step();  // events, tints, layout, text, geometry and the 2D batch
  }
  const RenderStats& st = RenderModule::Get()->stats();
  state.counters["widgets"] = screen.widgets;
  state.counters["draw_calls_2d"] = st.drawCalls2D;
  state.counters["vertices"] = static_cast<double>(UiModule::Get()->lastDrawList().vertices.size());
}
BENCHMARK(BM_UiFrame150Widgets40ChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kf

BENCHMARK_MAIN();
