/*
 * Turns an aimed flight path into what the player sees. UpdateTrajectory trims the world-space
 * path with TrimPath, moves the remaining points with ProjectAroundCamera, then hands them to the
 * line and the last one to the marker. Showing and hiding only switch those two objects, without
 * recomputing the path.
 */
#include "player/LineTrajectory.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "player/CameraControll.h"
#include "player/HoverJump.h"
#include "player/PhysicsBridge.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"

namespace kf {

LineTrajectory* LineTrajectory::Singleton = nullptr;
KF_REGISTER_COMPONENT(LineTrajectory);

void LineTrajectory::Describe(FieldVisitor& f) {
  f("baseLine", baseLine);
  f("point", point);
}

void LineTrajectory::Awake() { SingletonKeepFirst(Singleton, this); }
void LineTrajectory::OnDestroy() { SingletonClear(Singleton, this); }

void LineTrajectory::ShowTrajectory() {
  if (baseLine) baseLine->gameObject().SetActive(true);
  if (point) point->gameObject().SetActive(true);
}

void LineTrajectory::HideTrajectory() {
  if (baseLine) baseLine->gameObject().SetActive(false);
  if (point) point->gameObject().SetActive(false);
}

std::vector<Vec3> LineTrajectory::TrimPath(const std::vector<Vec3>& wp, float r, bool& hit) {
  hit = false;
  if (wp.empty()) return {};
  const Vec3 up(0, 1, 0);
  const int mask = Layers::GetMask({"Map", "Border", "Breakable"});
  for (std::size_t i = 0; i + 1 < wp.size(); ++i) {
    const Vec3 seg = wp[i + 1] - wp[i];
    const float len = glm::length(seg);
    // Two equal points give no direction, and seg / len below would divide by zero.
    if (len <= 0.0f) continue;
    // The capsule is a little thinner than the body: with r = 0.5 its radius is 0.45, so it
    // reaches from 0.75 below the path point to 1.35 above it.
    if (auto h = PhysicsBridge::CapsuleCast(wp[i] + up * 0.9f, wp[i] - up * 0.3f, 0.9f * r, seg / len, len, mask)) {
      hit = true;
      // Points between the first and the hit are dropped, so a hit on a later segment still leaves
      // one straight line.
      return {wp.front(), h->point};
    }
  }
  return wp;
}

Vec3 LineTrajectory::ProjectAroundCamera(const Vec3& p, const Vec3& camera) {
  return camera + SafeNormalize(p - camera) * ProjectionRadius;
}

void LineTrajectory::UpdateTrajectory(const std::vector<Vec3>& worldPoint, Player& player) {
  CapsuleCollider* cap = player.PlayerPhysics().capsuleCollider();
  const float r = cap ? cap->radius() : 0.5f;
  bool hit = false;
  // Trim before projecting: the casts need real world positions, which the loop below overwrites.
  drawn_ = TrimPath(worldPoint, r, hit);
  Camera* cam = CameraControll::Singleton ? CameraControll::Singleton->camera() : Camera::main();
  if (cam) {
    const Vec3 c = cam->transform().position();
    for (auto& p : drawn_) p = ProjectAroundCamera(p, c);
  }
  // With an empty path the marker sits on the hero, unprojected.
  const Vec3 markerAt = drawn_.empty() ? player.transform().position() : drawn_.back();
  // A trimmed line ends on a doubled point, so the line's end cap sits on the hit.
  if (hit) drawn_.push_back(drawn_.back());
  if (baseLine) baseLine->SetPositions(drawn_);
  if (point) point->SetPosition(markerAt);
}

}  // namespace kf
