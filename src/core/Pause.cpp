#include "core/Pause.h"

#include "platform/scene/Engine.h"

namespace kf {

bool Pause::IsPause = false;

void Pause::SetPause() {
  IsPause = true;
  if (Engine* e = Engine::TryGet()) e->autoSimulation = false;
}

void Pause::OffPause() {
  IsPause = false;
  if (Engine* e = Engine::TryGet()) e->autoSimulation = true;
}

}  // namespace kf
