#pragma once
// The scenario every test and benchmark starts from: a headless engine on the
// manual clock, the source tree's assets, a 1280x720 screen and an in-memory
// Prefs store, torn down in the right order (scenes, then the store).
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"

namespace kf::test {

struct HeadlessEngine {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PrefsStore> prefs;

  // `freshAssets` off keeps what an earlier world of the same source tree
  // loaded (a tool playing many stages reads each file once); tests leave it on.
  explicit HeadlessEngine(bool freshAssets = true) {
    if (freshAssets || AssetDatabase::Root() != KF_SOURCE_ASSETS_DIR) AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
    engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
    Screen::SetSize(1280, 720);
    prefs = std::make_unique<PrefsStore>(":memory:");
    Prefs::SetStore(prefs.get());
  }
  ~HeadlessEngine() {
    engine.reset();
    Prefs::SetStore(nullptr);
    prefs.reset();
  }
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  Scene& scene() { return engine->scenes().active(); }
  ServiceLocator& services() { return engine->services(); }
  void Step(int frames = 1, double dt = 1.0 / 60.0) { engine->StepFrames(frames, dt); }
};

}  // namespace kf::test
