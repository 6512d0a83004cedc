#include "platform/physics/PhysicsModule.h"

#include <memory>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneSet.h"

namespace kf {
namespace {
int g_modules = 0;
std::vector<Scene*> Loaded() {
  SceneSet* set = SceneSet::Current();
  return set ? set->loaded() : std::vector<Scene*>{};
}
const bool kRegistered =
    ModuleRegistry::Register("physics", [] { return std::unique_ptr<EngineModule>(new PhysicsModule()); });
}

PhysicsModule::PhysicsModule() { ++g_modules; }
PhysicsModule::~PhysicsModule() { --g_modules; }
bool PhysicsModule::Running() { return g_modules > 0; }

bool PhysicsModule::Init(ModuleHost&, const EngineOptions&) {
  PhysicsSettings::Get();  // read the project's settings before the first world is made
  return true;
}

void PhysicsModule::FixedStep(float dt) { StepAll(dt); }

// Interpolated bodies show a pose between steps from after the fixed steps until the
// next frame begins: Update, LateUpdate and rendering see smooth motion, FixedUpdate
// and the step see the simulation's own poses.
void PhysicsModule::AfterFixedSteps(float alpha) {
  for (Scene* s : Loaded())
      if (auto* w = s->GetSystem<PhysicsWorld>()) w->ShowBetweenSteps(alpha);
}

void PhysicsModule::BeginFrame() {
  for (Scene* s : Loaded())
      if (auto* w = s->GetSystem<PhysicsWorld>()) w->RestoreStepPoses();
}

void PhysicsModule::StepAll(float dt) {
  const std::vector<Scene*> loaded = Loaded();
  // Every world steps before any report goes out, so reports see one consistent moment.
  for (Scene* s : loaded)
    if (auto* w = s->GetSystem<PhysicsWorld>()) w->RestoreStepPoses();
  // Objects moved to another scene since the last step move their bodies first, so
  // a world they arrive in is stepped with them this time already.
  for (Scene* s : loaded)
    if (auto* w = s->GetSystem<PhysicsWorld>()) w->MigrateStrays();
  std::vector<PhysicsWorld*> worlds;
  for (Scene* s : loaded)
    if (auto* w = s->GetSystem<PhysicsWorld>()) worlds.push_back(w);
  for (PhysicsWorld* w : worlds) w->Step(dt);
  for (PhysicsWorld* w : worlds) w->DeliverReports();
}

}  // namespace kf
