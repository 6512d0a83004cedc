#pragma once
// Draws the flight line while aiming: the path trimmed where the hero's body
// would first meet a wall, floor, border or breakable, pushed onto a sphere of
// radius 14 around the camera so it stays in front of the scenery, and the end
// marker at its last point.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace kf {

class LineRenderer;
class Player;

class LineTrajectory final : public Component {
 public:
  static constexpr float ProjectionRadius = 14.0f;
  static LineTrajectory* Singleton;

  Ref<LineRenderer> baseLine;
  Ref<Transform> point;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void ShowTrajectory();
  void HideTrajectory();
  void UpdateTrajectory(const std::vector<Vec3>& worldPoint, Player& player);

  // The path trimmed at the first capsule hit along it (radius r of the hero's
  // capsule): the whole path, or {first, hit point}. `hit` tells which.
  static std::vector<Vec3> TrimPath(const std::vector<Vec3>& worldPoint, float r, bool& hit);
  static Vec3 ProjectAroundCamera(const Vec3& p, const Vec3& camera);
  // Where the last drawn line positions went (tests, screenshots).
  const std::vector<Vec3>& drawn() const { return drawn_; }

 private:
  std::vector<Vec3> drawn_;
};

}  // namespace kf
