#pragma once
// The whole game on the real scenes, started as `kestrel-fall --headless` starts
// it (options before the composition root, the build list, the Start scene) in a
// fresh data folder, and driven frame by frame by an input script from
// tests/play on the manual clock: the fixture of the scripted play tests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "GameScenarios.h"
#include "TestEngine.h"
#include "app/GameRoot.h"
#include "core/BaseLevel.h"
#include "core/GameHandler.h"
#include "platform/input/InputScript.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "player/Player.h"

namespace kf::test {

class ScriptedGameTest : public ::testing::Test {
 protected:
  // `ads` is what --ads would say ("" for the default).
  void StartGame(const std::string& ads = "") {
    AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
    ASSERT_TRUE(DataFolder::Init(dir.path.string()));
    prefs = std::make_unique<PrefsStore>(DataFolder::File("prefs.sqlite"));
    Prefs::SetStore(prefs.get());
    engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
    FreshApplicationRun();
    EngineOptions o;
    o.headless = true;
    if (!ads.empty()) o.extra["ads"] = ads;
    engine->SetOptions(o);  // before the root, as main() does
    root = std::make_unique<GameRoot>(engine->services());
    Screen::SetSize(1280, 720);
    ASSERT_TRUE(engine->InitModules(o));
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Start"));
  }
  void TearDown() override {
    if (!engine) return;
    engine->Quit();
    engine->ClearScenes();
    root.reset();
    engine.reset();
    Prefs::SetStore(nullptr);
    prefs.reset();
    FreshApplicationRun();
  }
  // Runs tests/play/`name` frame by frame as the executable does (at most 3000
  // frames, until the script quits); `each` sees every frame.
  void Run(const std::string& name, const std::function<void(long long)>& each = {}) {
    std::string error;
    ASSERT_TRUE(script.LoadFile(std::string(KF_SOURCE_ASSETS_DIR) + "/../tests/play/" + name, error)) << error;
    for (long long frame = 1; frame <= 3000 && !engine->quitRequested(); ++frame) {
      script.Feed(frame, engine->clock().Now());
      if (script.finished() && Input::quitRequested()) break;
      engine->manualClock()->Advance(1.0 / 60.0);
      engine->Frame();
      if (each) each(frame);
    }
  }
  nlohmann::json Snapshot() { return nlohmann::json::parse(engine->CaptureState()); }
  BaseLevel* Level() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
  Player* Hero() {
    auto* gh = GameHandler::Singleton;
    return gh && gh->Player() ? gh->Player()->GetComponent<Player>() : nullptr;
  }

  TempDir dir;
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<GameRoot> root;
  InputScript script;
};

}  // namespace kf::test
