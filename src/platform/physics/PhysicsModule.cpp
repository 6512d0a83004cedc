#include "platform/physics/PhysicsModule.h"

#include <memory>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace kf {
namespace {
const bool kRegistered =
    ModuleRegistry::Register("physics", [] { return std::unique_ptr<EngineModule>(new PhysicsModule()); });
}

bool PhysicsModule::Init(Engine&, const EngineOptions&) {
  PhysicsSettings::Get();  // read the project's settings before the first world is made
  return true;
}

void PhysicsModule::FixedStep(float dt) { StepAll(dt); }

// Interpolated bodies show a pose between steps from after the fixed steps until the
// next frame begins: Update, LateUpdate and rendering see smooth motion, FixedUpdate
// and the step see the simulation's own poses.
void PhysicsModule::AfterFixedSteps(float alpha) {
  if (Engine* e = Engine::TryGet())
    for (Scene* s : e->scenes().loaded())
      if (auto* w = s->GetSystem<PhysicsWorld>()) w->ShowBetweenSteps(alpha);
}

void PhysicsModule::BeginFrame() {
  if (Engine* e = Engine::TryGet())
    for (Scene* s : e->scenes().loaded())
      if (auto* w = s->GetSystem<PhysicsWorld>()) w->RestoreStepPoses();
}

void PhysicsModule::StepAll(float dt) {
  Engine* e = Engine::TryGet();
  if (!e) return;
  // Every world steps before any report goes out, so reports see one consistent moment.
  for (Scene* s : e->scenes().loaded())
    if (auto* w = s->GetSystem<PhysicsWorld>()) w->RestoreStepPoses();
  // Objects moved to another scene since the last step move their bodies first, so
  // a world they arrive in is stepped with them this time already.
  for (Scene* s : e->scenes().loaded())
    if (auto* w = s->GetSystem<PhysicsWorld>()) w->MigrateStrays();
  std::vector<PhysicsWorld*> worlds;
  for (Scene* s : e->scenes().loaded())
    if (auto* w = s->GetSystem<PhysicsWorld>()) worlds.push_back(w);
  for (PhysicsWorld* w : worlds) w->Step(dt);
  for (PhysicsWorld* w : worlds) w->DeliverReports();
}

}  // namespace kf
