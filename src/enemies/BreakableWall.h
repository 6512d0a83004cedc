#pragma once
// A wall the hero breaks only under the hammer: the wall disappears and its
// debris is blown away from the hero by an explosion impulse; the pieces collide
// only 0.3 seconds of real time later, so they fly apart first. The debris lies
// in the scene until the stage is tried again.
//
// What must stay true: a wall breaks once (a second break: no sound, no second
// event); Break() without an explosion leaves it standing; OnBreak listeners see
// the wall already broken with its debris moving.
#include <functional>
#include <vector>

#include "enemies/IBreakable.h"
#include "enemies/IBreakableWall.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Collider;
class IAudioCues;
class IVibration;
class Renderer;
class Rigidbody;

class BreakableWall final : public Component, public IBreakable, public IHaveCenter, public IBreakableWall {
 public:
  static constexpr float DebrisCollideDelay = 0.3f;  // seconds of real time
  static constexpr int BreakVibrationMs = 200;

  Ref<kf::Collider> _collider;
  std::vector<Ref<Rigidbody>> _rigidbodies;
  std::vector<Ref<kf::Collider>> _colliders;
  std::vector<Ref<Component>> _disableBehavioursOnBreak;
  std::vector<Ref<GameObject>> _disableObjectsOnBreak;
  std::vector<Ref<Renderer>> _disableRenderersOnBreak;
  std::vector<Ref<kf::Collider>> _disableCollidersOnBreak;

  // Raised once per break, after the wall is down (any number of listeners).
  Event<IBreakable&> OnBreak;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  Component& BreakableComponent() override { return *this; }
  bool IsBroken() const override { return broken_; }
  bool IsBreakableWall() const override { return true; }
  // Walls break only with an explosion position.
  void Break() override {}
  void Break(const glm::vec3& explosionPosition, float impulse, float radius) override;
  void ClearDebris() override;
  // Removes the wall silently: no debris, sound, vibration or event.
  void HideWall() override;
  // IBreakableWall.
  bool WallBroken() const override { return broken_; }
  Event<IBreakable&>& Broken() override { return OnBreak; }
  glm::vec3 GetCenter() const override;
  const std::vector<Ref<Rigidbody>>& Rigidbodies() const { return _rigidbodies; }
  // A developer's break: from just left of the centre, impulse 100, radius 2.
  void BreakWallTest();

 private:
  bool Disappear();
  Routine EnableDebrisColliders();
  bool broken_ = false;
  ServiceRef<IAudioCues> audio_;
  ServiceRef<IVibration> vibration_;
};

}  // namespace kf
