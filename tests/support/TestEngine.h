#pragma once
// A headless engine on the manual clock, with an empty active scene and an
// in-memory Prefs store, for tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessEngine.h"
#include "TempDir.h"
#include "platform/scene/Objects.h"

namespace kf::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<HeadlessEngine>();
    engine = world->engine.get();
    prefs = world->prefs.get();
  }
  void TearDown() override {
    engine = nullptr;
    prefs = nullptr;
    world.reset();
  }
  Scene& scene() { return engine->scenes().active(); }
  GameObject* Create(const std::string& name = "Object") { return scene().CreateObject(name); }
  void Step(int frames = 1, double dt = 1.0 / 60.0) { engine->StepFrames(frames, dt); }

  std::unique_ptr<HeadlessEngine> world;
  Engine* engine = nullptr;
  PrefsStore* prefs = nullptr;
};

}  // namespace kf::test
