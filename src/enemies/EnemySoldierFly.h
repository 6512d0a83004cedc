#pragma once
// The flying soldier: patrols back and forth along its path (0 → 1 → … → last
// → … → 1 → 0 → 1 …) while it aims and fires as any soldier. The hero freezes
// it, without losing its place on the path, while it flies at it.
//
// What must stay true: the movement is a direct move of the transform at
// speedMove world units per second of game time, never physics; a path of one
// point holds the soldier on that point, an empty one leaves it where it is.
#include <vector>

#include "enemies/Enemy.h"

namespace kf {

class MoveTrajectory {
 public:
  static constexpr float ReachDistance = 0.7f;

  float speedMove = 2.5f;
  std::vector<Ref<Transform>> points;
  Ref<Enemy> enemy;
  int index = 0;
  bool ret = false;
  bool canMove = false;

  void Describe(FieldVisitor& f);
  // index 0, forwards, moving, and the soldier at the first point.
  void Init(const std::vector<Ref<Transform>>& path, Enemy* soldier);
  void Update();
};

class EnemySoldierFly final : public Enemy {
 public:
  std::vector<Ref<Transform>> points;
  MoveTrajectory moveTrajectory;
  bool canMove = false;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Tick(IHeroTarget& target) override;
  void StopMove() override;
  void StartMove() override;
};

}  // namespace kf
