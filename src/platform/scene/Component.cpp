/*
 * Implements what components share: access to their object, scene and services, the enabled flag,
 * and routines tied to their lifetime. Most calls go through gameObject_, and routines go to
 * whichever scheduler is current.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSet.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
Scene* Component::scene() const { return gameObject_->scene(); }

ServiceLocator& Component::Services() const {
  // The component's own scene is asked first; the current scene set is the fallback.
  if (Scene* s = scene(); s && s->services()) return *s->services();
  if (SceneSet* set = SceneSet::Current()) return set->services();
  // A component outside any running engine (a template's inert prototype): it
  // sees an empty registry and nothing it registers reaches anyone.
  static ServiceLocator none;
  Log::Warning("\"", name(), "\" asked for services outside a running engine");
  return none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroying() && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // In a scene that is not live, only the flag changes.
  if (gameObject_ && gameObject_->scene() && gameObject_->scene()->live()) gameObject_->scene()->Activate(gameObject_);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A refused start returns an empty handle. The enabled flag is not checked, so a disabled
  // component on an active object can still start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying()) {
    Log::Warning("routine not started: \"", gameObject_ ? gameObject_->name : "?", "\" is inactive");
    return {};
  }
  RoutineScheduler* routines = RoutineScheduler::Current();
  if (!routines) {
    Log::Warning("routine not started on \"", gameObject_->name, "\": no routine scheduler runs");
    return {};
  }
  // The handle is read first: once the component is gone, `this` must not be touched.
  return routines->Start(std::move(routine), this, [h = handle(), this] {
    // Target is tested first because && stops there, before anything is read through a dead
    // `this`.
    return h->target != nullptr && !IsDestroying() && gameObject_->activeInHierarchy();
  });
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopOwnedBy(this);
}

}  // namespace kf
