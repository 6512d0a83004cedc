#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks in the frame
// order documented in Engine.h. Resources that live outside the object (physics
// bodies, render registrations) are created in Awake/OnEnable, never in the
// constructor: templates hold inert prototype components that never wake.
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace kf {

class GameObject;
class Transform;
class Scene;
class ServiceLocator;
class FieldVisitor;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  Scene* scene() const;
  // The registry the game's subsystems meet through (see ServiceLocator.h): take
  // the handles a component needs in its Awake.
  ServiceLocator& Services() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Engine use (loading, cloning): sets the flag without running any hook.
  void SetEnabledSilently(bool e) { enabled_ = e; }
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact reports, delivered after each physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  // Engine hook: the object's layer changed (physics re-filters its colliders).
  virtual void OnLayerChanged() {}

  // The authored fields, named as in the data: loading, cloning and remapping
  // references all go through this one description.
  virtual void Describe(FieldVisitor&) {}

  // Routines run until they finish, are stopped, or the object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run and OnDisable has not
  // Position in the scene's component list; npos while not listed (transforms never are).
  std::size_t sceneSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace kf
