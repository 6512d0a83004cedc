#pragma once
// The game camera: follows a point, vertically only as far as the stage's
// height allows and sideways only as far as the building's side walls, so the
// view never shows the sky around the floor; and turns a screen-space drag
// into a world vector in the play plane.
#include "platform/scene/Component.h"
#include "player/ICameraControl.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/scene/Transform.h"

namespace kf {

class Camera;
class BlackoutCamera;
class ILevelRun;

class CameraControll final : public Component, public ICameraControl {
 public:
  static CameraControll* Singleton;

  // Empty: the scene's main camera, found on first use.
  mutable Ref<Camera> GameCamera;
  Ref<BlackoutCamera> Blackout;
  Vec3 BiasCamera{0.0f, 1.5f, 0.0f};
  float distZ = -18.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  // Places the camera for a followed point (no stage: nothing moves).
  void SetPosition(const Vec3& pos) override;
  // cameraRight x direct.x + worldUp x direct.y.
  Vec3 TransformFromCameraToWorld(const glm::vec2& direct) const;
  Vec3 CameraRight() const;
  void InitGame();
  Camera* camera() const;

  // The camera height for a followed point in a stage of the given vertical extent.
  static float ClampedHeight(float y, float halfVisibleHeight, const glm::vec2& stageHeight);
  // The camera x for a followed x in a stage of the given horizontal extent.
  static float ClampedSideways(float x, float halfVisibleWidth, const glm::vec2& stageSpan);

 private:
  ServiceRef<ILevelRun> run_;  // the live stage's height
};

}  // namespace kf
