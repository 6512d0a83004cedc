#include "player/CameraControll.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/Camera.h"
#include "platform/scene/Objects.h"
#include "player/BlackoutCamera.h"
#include "core/ILevelRun.h"

namespace kf {

CameraControll* CameraControll::Singleton = nullptr;
KF_REGISTER_COMPONENT(CameraControll);

void CameraControll::Describe(FieldVisitor& f) {
  f("GameCamera", GameCamera);
  f("Blackout", Blackout);
  f("BiasCamera", BiasCamera);
  f("distZ", distZ);
}

void CameraControll::Awake() {
  if (!SingletonKeepFirst(Singleton, this)) return;
  run_ = Services().Ref<ILevelRun>();
}
void CameraControll::OnDestroy() { SingletonClear(Singleton, this); }

float CameraControll::ClampedHeight(float y, float h, const glm::vec2& stage) {
  const float lower = stage.x + h, upper = stage.y - h;
  // Lower bound first: on a stage lower than the view the upper one wins for values above it.
  if (y < lower) return lower;
  if (y > upper) return upper;
  return y;
}

Camera* CameraControll::camera() const {
  // A kit placed in a scene without a camera reference follows the scene's main camera.
  if (!GameCamera) GameCamera = Camera::main();
  return GameCamera.get();
}

void CameraControll::SetPosition(const Vec3& pos) {
  Camera* cam = camera();
  if (!cam) return;
  float h = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  const auto stage = run_ ? run_->StageHeight() : std::nullopt;
  if (!stage) return;
  h *= std::fabs(distZ - (pos.z + BiasCamera.z));
  const float y = ClampedHeight(pos.y + BiasCamera.y, h, *stage);
  float x = pos.x + BiasCamera.x;
  // Sideways the view keeps inside the building's side walls, so a floor never
  // opens on the sky outside; a stage narrower than the view is centred.
  if (const auto span = run_->StageSpan()) x = ClampedSideways(x, h * cam->aspect(), *span);
  cam->transform().SetPosition(Vec3(x, y, distZ));
}

float CameraControll::ClampedSideways(float x, float halfVisibleWidth, const glm::vec2& span) {
  const float lower = span.x + halfVisibleWidth, upper = span.y - halfVisibleWidth;
  if (lower > upper) return (span.x + span.y) * 0.5f;
  return std::clamp(x, lower, upper);
}

Vec3 CameraControll::CameraRight() const {
  Camera* cam = camera();
  return cam ? cam->transform().right() : Vec3(1, 0, 0);
}

Vec3 CameraControll::TransformFromCameraToWorld(const glm::vec2& direct) const {
  return CameraRight() * direct.x + Vec3(0, 1, 0) * direct.y;
}

void CameraControll::InitGame() {
  if (Blackout) Blackout->Init();
}

}  // namespace kf
