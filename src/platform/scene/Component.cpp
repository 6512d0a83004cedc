#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace kf {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
Scene* Component::scene() const { return gameObject_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroying() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (gameObject_ && gameObject_->scene() && gameObject_->scene()->live()) gameObject_->scene()->Activate(gameObject_);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying()) {
    Log::Warning("routine not started: \"", gameObject_ ? gameObject_->name : "?", "\" is inactive");
    return {};
  }
  return Engine::Get().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
  if (auto* s = Engine::TryGet()) s->routines().StopOwnedBy(this);
}

}  // namespace kf
