#pragma once
// The fixture of the game's tests: a GameWorld (engine with physics, data
// folder, composition root) with the helpers the engine tests have.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameScenarios.h"
#include "platform/scene/Objects.h"

namespace kf::test {

class GameTest : public ::testing::Test {
 protected:
  // Physics runs unless a fixture says otherwise.
  virtual bool WithPhysics() const { return true; }
  void SetUp() override {
    world = std::make_unique<GameWorld>(WithPhysics());
    engine = world->engine.get();
    prefs = world->prefs.get();
  }
  void TearDown() override {
    engine = nullptr;
    prefs = nullptr;
    world.reset();
    AssetDatabase::Reset();
  }
  Scene& scene() { return engine->scenes().active(); }
  ServiceLocator& services() { return engine->services(); }
  GameRoot& root() { return *world->root; }
  const TempDir& dir() const { return world->dir; }
  GameObject* Create(const std::string& name = "Object") { return scene().CreateObject(name); }
  void Step(int frames = 1, double dt = 1.0 / 60.0) { engine->StepFrames(frames, dt); }
  bool StepUntil(const std::function<bool()>& p, int frames) { return engine->StepUntil(p, frames); }
  void Put(const std::string& name, const std::string& json) {
    std::string error;
    ASSERT_TRUE(PutTemplate(name, json, error)) << error;
  }

  std::unique_ptr<GameWorld> world;
  Engine* engine = nullptr;
  PrefsStore* prefs = nullptr;
};

}  // namespace kf::test
