/*
 * Moves a soldier along a list of points, one step per tick after the base enemy's own tick. Awake
 * hands the path to the trajectory, which keeps the current index and direction. StopMove and
 * StartMove only switch a flag, so the patrol resumes where it paused.
 */
#include "enemies/EnemySoldierFly.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(EnemySoldierFly);

void MoveTrajectory::Describe(FieldVisitor& f) { f("speedMove", speedMove); }

void MoveTrajectory::Init(const std::vector<Ref<Transform>>& path, Enemy* soldier) {
  points = path;
  enemy = Ref<Enemy>(soldier);
  index = 0;
  ret = false;
  canMove = true;
  if (soldier && !points.empty() && points.front()) soldier->transform().SetPosition(points.front()->position());
}

void MoveTrajectory::Update() {
  Enemy* e = enemy.get();
  if (!canMove || !e || points.empty()) return;
  const int last = static_cast<int>(points.size()) - 1;
  // 1. Turn at either end.
  if (index >= last) ret = true;
  else if (index <= 0) ret = false;
  // 2. At a point: on to the next one.
  Transform* at = points[static_cast<std::size_t>(index)].get();
  // An empty entry is not skipped: index stays on it and the soldier stops there.
  if (!at) return;
  const Vec3 p = e->transform().position();
  // With three points, index 2 has just set ret, so the next is 1. For a single point, last is 0
  // and index must not move.
  if (glm::length(at->position() - p) < ReachDistance && last > 0) {
    index += ret ? -1 : 1;
    at = points[static_cast<std::size_t>(index)].get();
    if (!at) return;
  }
  // 3. Toward it, never past it.
  const Vec3 d = at->position() - p;
  const float dist = glm::length(d);
  if (dist < 1e-5f) return;
  const float step = speedMove * Time::deltaTime();
  // With 0.03 left and a step of 0.04 it lands exactly on the point.
  e->transform().SetPosition(step >= dist ? at->position() : p + d / dist * step);
}

void EnemySoldierFly::Describe(FieldVisitor& f) {
  Enemy::Describe(f);
  f("points", points);
  f("moveTrajectory", moveTrajectory);
}

void EnemySoldierFly::Awake() {
  Enemy::Awake();
  moveTrajectory.Init(points, this);
}

void EnemySoldierFly::Start() {
  Enemy::Start();
  canMove = true;
}

void EnemySoldierFly::Tick(IHeroTarget& target) {
  Enemy::Tick(target);
  // A soldier knocked out of the air falls as a ragdoll; its body stays where it was hit.
  if (!lay) moveTrajectory.Update();
}

void EnemySoldierFly::StopMove() {
  canMove = false;
  moveTrajectory.canMove = false;
}

void EnemySoldierFly::StartMove() {
  canMove = true;
  moveTrajectory.canMove = true;
}

}  // namespace kf
