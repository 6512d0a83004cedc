#pragma once
// The hero's aim: one press anywhere on the play area, a drag in screen pixels
// (measured against a 1080-line screen) turned into a launch velocity in the play plane, the trajectory points of
// that launch, and the two assists (the contact clamp and the pull toward a
// breakable wall the flight line crosses).
//
// What must stay true: the launch uses the `force` of the last frame on which
// the button was held, which is the path the player last saw; `force` and the
// points outlive an aim (quick-tap launches and the assist read them); the aim
// never points into the surface the hero touches.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

class Player;
class IHeroEnemy;

// What one aiming frame reads from the world.
struct AimFrameInput {
  glm::vec2 pointer{0.0f};                 // screen pixels
  // Reference pixels per screen pixel: the drag is measured against the 1080-line height the
  // interface is laid out on, so one gesture launches alike on every screen (1 at 1080 lines).
  float pixelScale = 1.0f;
  glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};  // the game camera's right axis
  std::optional<glm::vec3> contactNormal;   // first contact of the current collision
  // The previous path's chord against "Breakable": not tested when there is no
  // usable path; otherwise a hit with the hit collider's bounds centre, or a miss.
  enum class Assist { NotTested, Miss, Hit } assist = Assist::NotTested;
  glm::vec3 breakableCenter{0.0f};
  glm::vec3 heroPosition{0.0f};
  float scaledDeltaTime = 0;
};

class HoverJump {
 public:
  static constexpr int PointCount = 10;
  static constexpr float PointTimeStep = 0.05f;
  static constexpr float ForceToVelocity = 0.05f;
  static constexpr float MinAimLength = 4.0f;
  static constexpr float PathDrop = 0.25f;
  // The screen height the drag is measured against (the interface's reference height).
  static constexpr float ReferenceHeight = 1080.0f;

  explicit HoverJump(float wallAimAssistSpeed = 2000.0f);

  void SetForce(float minForce, float maxForce);
  bool Active() const { return active_; }
  void SetActive(bool a) { active_ = a; }

  // True on the frame the primary button goes down, unless over the interface.
  bool CheckMouseClickHover(Player* player) const;
  void StartDetectTrajectory();
  // One aiming frame with the world's inputs, ending with UpdatePoints.
  void Update(Player& player);
  void UpdatePoints(Player& player);
  // True when the button is no longer held while aiming.
  bool CheckDisable() const;
  void Disable();
  glm::vec3 GetTrajectory() const { return force; }
  IHeroEnemy* GetEnemyInTrajectory() const;

  // The aim without the world: steps 1-9 of an aiming frame (tests drive it).
  void AimStep(const AimFrameInput& in);
  // Rebuilds the points from `force` around a hero position (no drawing).
  void BuildPoints(const glm::vec3& heroPosition);
  // What the world reads for the next aim frame.
  AimFrameInput GatherInput(Player& player) const;
  void StartAt(const glm::vec2& pointer);

  const std::optional<std::vector<glm::vec3>>& points() const { return pointsP; }
  glm::vec3 dirFlyChanged() const { return _dirFlyChanged; }
  bool magnet() const { return _magnet; }
  float minForceValue() const { return minForce; }
  float maxForceValue() const { return maxForce; }
  float wallAimAssistSpeed() const { return _wallAimAssistSpeed; }

 private:
  bool active_ = false;
  glm::vec3 force{0.0f};
  glm::vec2 _mouseStartPos{0.0f};
  float _wallAimAssistSpeed;
  float maxForce = 500.0f;
  float minForce = 300.0f;
  glm::vec3 _dirFlyChanged{0.0f};
  glm::vec3 _currDirFly{0.0f};
  glm::vec3 _prevDirFly{0.0f};
  bool _magnet = false;
  std::optional<std::vector<glm::vec3>> pointsP;
};

// Float comparison with a tiny relative tolerance (as contact normals need).
bool Approximately(float a, float b);
// A component of a contact normal compared with an axis value. The physics
// engine reports a flat floor's normal with an x of up to 1e-5 (measured on
// every stage), far beyond Approximately's tolerance; 1e-3 (about 0.06°)
// survives that noise and still tells the gentlest authored slope from a floor.
constexpr float kNormalTolerance = 1e-3f;
bool NormalComponentIs(float component, float value);
// Unit vector, or zero for a (near) zero vector.
glm::vec3 SafeNormalize(const glm::vec3& v);
glm::vec2 SafeNormalize(const glm::vec2& v);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);

}  // namespace kf
