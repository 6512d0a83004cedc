/*
 * Turns a drag into a launch velocity and the path it would fly. StartDetectTrajectory records
 * where the press began; each Update then gathers input, computes `force` in AimStep and rebuilds
 * the points from it. Those points feed back into the next frame, where GatherInput tests them
 * against breakable walls, so aiming must come before the rebuild.
 */
#include "player/HoverJump.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "player/CameraControll.h"
#include "enemies/IEnemies.h"
#include "player/LineTrajectory.h"
#include "player/PhysicsBridge.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"
#include "player/Trajectory.h"

namespace kf {

// The tolerance is a millionth of the larger magnitude, but at least eight float epsilons (about
// 9.5e-7), so values near zero can still compare equal.
bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
}

bool NormalComponentIs(float component, float value) {
  return std::fabs(component - value) <= kNormalTolerance;
}

// Lengths up to 1e-5 give zero instead of a division by almost nothing; AimStep relies on this
// when there is no drag.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : glm::vec3(0.0f);
}

glm::vec2 SafeNormalize(const glm::vec2& v) {
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : glm::vec2(0.0f);
}

// Never oversteps the target: a remaining distance within maxDelta lands exactly on it. The zero
// test also keeps the division below valid if maxDelta is negative.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 d = target - current;
  const float l = glm::length(d);
  if (l <= maxDelta || l == 0.0f) return target;
  return current + d / l * maxDelta;
}

HoverJump::HoverJump(float wallAimAssistSpeed) : _wallAimAssistSpeed(wallAimAssistSpeed) {
  // Only the first finger aims: a second finger must not move the aim.
  Input::SetMultiTouchEnabled(false);
}

void HoverJump::SetForce(float minF, float maxF) {
  minForce = minF;
  maxForce = maxF;
}

// The mouse pointer and a first finger that lands this frame are tested separately, since each has
// its own pointer id; either one over the interface rejects the press.
bool HoverJump::CheckMouseClickHover(Player*) const {
  if (!Input::GetMouseButtonDown(0)) return false;
  if (EventSystem::IsPointerOverGameObject(kMouse)) return false;
  if (Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began && EventSystem::IsPointerOverGameObject(t.fingerId)) return false;
  }
  return true;
}

void HoverJump::StartAt(const glm::vec2& pointer) {
  active_ = true;
  _mouseStartPos = pointer;
  // With all three at zero, a _magnet still set from an earlier aim does no harm: the first frame
  // adds the whole drag to zero, the same result as a plain assignment.
  _dirFlyChanged = _currDirFly = _prevDirFly = glm::vec3(0.0f);
}

void HoverJump::StartDetectTrajectory() {
  StartAt(Input::mousePosition());
  if (LineTrajectory::Singleton) LineTrajectory::Singleton->ShowTrajectory();
}

bool HoverJump::CheckDisable() const { return active_ && !Input::GetMouseButton(0); }

void HoverJump::Disable() {
  active_ = false;
  if (LineTrajectory::Singleton) LineTrajectory::Singleton->HideTrajectory();
}

void HoverJump::AimStep(const AimFrameInput& in) {
  const glm::vec3 worldUp(0.0f, 1.0f, 0.0f);
  // 1-2. The drag in reference pixels, lengthened by the minimum force along itself.
  glm::vec2 d = (in.pointer - _mouseStartPos) * in.pixelScale;
  // At 1080 lines and a minimum of 300, a 100 pixel drag becomes 400; on a 2160-line screen 200
  // pixels give the same. A zero drag has no direction and stays zero.
  d += SafeNormalize(d) * minForce;
  // 3. Into the play plane: camera right for x, world up for y.
  _currDirFly = in.cameraRight * d.x + worldUp * d.y;
  // 4-5. While the assist steers, only the finger's movement since the last frame is added.
  if (_magnet) _dirFlyChanged += _currDirFly - _prevDirFly;
  else _dirFlyChanged = _currDirFly;
  // Saved before the clamps and the pull, so the next difference holds finger movement only.
  _prevDirFly = _currDirFly;
  // 6. No drag: straight up at the minimum force.
  if (glm::length(_dirFlyChanged) < MinAimLength) _dirFlyChanged = worldUp * minForce;
  // 7. Never aim into the touched wall or floor.
  if (in.contactNormal) {
    // Only normals along an axis clamp the aim. On a floor with normal (0, 1, 0) a downward y
    // becomes 0 and x is kept; a slope such as (0.6, 0.8, 0) changes nothing.
    const glm::vec3 n = *in.contactNormal;
    if (NormalComponentIs(n.y, 0.0f)) {
      if (NormalComponentIs(n.x, -1.0f) && _dirFlyChanged.x > 0) _dirFlyChanged.x = 0;
      if (NormalComponentIs(n.x, 1.0f) && _dirFlyChanged.x < 0) _dirFlyChanged.x = 0;
    }
    if (NormalComponentIs(n.x, 0.0f)) {
      if (NormalComponentIs(n.y, -1.0f) && _dirFlyChanged.y > 0) _dirFlyChanged.y = 0;
      if (NormalComponentIs(n.y, 1.0f) && _dirFlyChanged.y < 0) _dirFlyChanged.y = 0;
    }
  }
  // 8. Pull toward a breakable wall that last frame's path crossed, keeping the length.
  if (in.assist == AimFrameInput::Assist::Hit) {
    const glm::vec3 t = SafeNormalize(in.breakableCenter - in.heroPosition) * glm::length(_dirFlyChanged);
    // At the default speed of 2000 and a frame of 1/60 second, the aim moves at most about 33
    // units toward the wall. Scaled time makes the pull weaker in slow motion.
    _dirFlyChanged = MoveTowards(_dirFlyChanged, t, in.scaledDeltaTime * _wallAimAssistSpeed);
    _magnet = true;
  } else if (in.assist == AimFrameInput::Assist::Miss) {
    _magnet = false;
  }
  // 9. The launch velocity.
  const float len = glm::length(_dirFlyChanged);
  // With limits 300 and 500, a length of 600 is cut to 500 and gives a speed of 500 * 0.05 = 25.
  // If the contact clamp left nothing, the direction is zero and so is the force.
  force = SafeNormalize(_dirFlyChanged) * std::clamp(len, minForce, maxForce) * ForceToVelocity;
}

AimFrameInput HoverJump::GatherInput(Player& player) const {
  AimFrameInput in;
  in.pointer = Input::mousePosition();
  if (Screen::height() > 0) in.pixelScale = ReferenceHeight / static_cast<float>(Screen::height());
  if (CameraControll::Singleton) in.cameraRight = CameraControll::Singleton->CameraRight();
  in.contactNormal = player.PlayerPhysics().CurrentContactNormal();
  in.heroPosition = player.transform().position();
  in.scaledDeltaTime = Time::deltaTime();
  // A path with either end exactly at the origin counts as unusable. Assist then stays NotTested,
  // which leaves _magnet as it was, while a miss would switch it off.
  if (pointsP && !pointsP->empty() && pointsP->front() != glm::vec3(0.0f) && pointsP->back() != glm::vec3(0.0f)) {
    const int breakable = Layers::GetMask({"Breakable"});
    if (auto hit = PhysicsBridge::Linecast(pointsP->front(), pointsP->back(), breakable)) {
      in.assist = AimFrameInput::Assist::Hit;
      in.breakableCenter = hit->boundsCenter;
    } else {
      in.assist = AimFrameInput::Assist::Miss;
    }
  }
  return in;
}

void HoverJump::Update(Player& player) {
  AimStep(GatherInput(player));
  UpdatePoints(player);
}

// Splits `force` into speed and direction for the trajectory, then shifts the points from the
// origin to 0.25 below the hero's position.
void HoverJump::BuildPoints(const glm::vec3& heroPosition) {
  auto pts = Trajectory::CreateTrajectory(PointCount, PointTimeStep, glm::length(force), SafeNormalize(force));
  const glm::vec3 offset = heroPosition + glm::vec3(0.0f, -PathDrop, 0.0f);
  for (auto& p : pts) p += offset;
  pointsP = std::move(pts);
}

void HoverJump::UpdatePoints(Player& player) {
  BuildPoints(player.transform().position());
  if (LineTrajectory::Singleton) LineTrajectory::Singleton->UpdateTrajectory(*pointsP, player);
}

// Tests the straight line between the path's ends, not its arc. Map and Border are in the mask so
// that scenery can be the hit instead of an enemy.
IHeroEnemy* HoverJump::GetEnemyInTrajectory() const {
  if (!pointsP || pointsP->empty()) return nullptr;
  const int mask = Layers::GetMask({"Enemy", "Map", "Border"});
  auto hit = PhysicsBridge::Linecast(pointsP->front(), pointsP->back(), mask);
  return hit ? EnemyOn(hit->object) : nullptr;
}

}  // namespace kf
