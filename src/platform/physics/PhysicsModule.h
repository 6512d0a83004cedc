#pragma once
// The engine module that steps every loaded scene's physics in the engine's
// fixed steps, then delivers the step's contact and trigger reports.
#include "platform/scene/EngineModule.h"

namespace kf {

class PhysicsModule final : public EngineModule {
 public:
  const char* Name() const override { return "physics"; }
  int Order() const override { return 100; }
  PhysicsModule();
  ~PhysicsModule() override;
  bool Init(ModuleHost& host, const EngineOptions&) override;
  void BeginFrame() override;
  void FixedStep(float dt) override;
  void AfterFixedSteps(float alpha) override;

  // Steps and reports once (Physics::Simulate, and FixedStep).
  static void StepAll(float dt);
  // True while a physics module exists (worlds made without one never move).
  static bool Running();
};

}  // namespace kf
