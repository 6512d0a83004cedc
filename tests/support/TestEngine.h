#pragma once
// A headless engine on the manual clock, with an empty active scene and an
// in-memory Prefs store, for tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Prefs.h"

namespace kf::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
    engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
    Screen::SetSize(1280, 720);
    prefs = std::make_unique<PrefsStore>(":memory:");
    Prefs::SetStore(prefs.get());
  }
  void TearDown() override {
    engine.reset();
    Prefs::SetStore(nullptr);
    prefs.reset();
  }
  Scene& scene() { return engine->scenes().active(); }
  GameObject* Create(const std::string& name = "Object") { return scene().CreateObject(name); }
  void Step(int frames = 1, double dt = 1.0 / 60.0) { engine->StepFrames(frames, dt); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<PrefsStore> prefs;
};

// A fresh folder under the system temp folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("kf-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
  static int& counter() {
    static int c = 0;
    return c;
  }
};

}  // namespace kf::test
