#pragma once
// A perspective camera. The engine is left-handed (x right, y up, z forward),
// so the camera looks along its transform's +z. Screen points are pixels with
// the origin at the bottom-left (y up); their z is the depth in world units
// along the camera's forward axis.
//
// `mirror` flips the rendered image left to right: a world point's screen x
// becomes (width - x), and screen-to-world conversions undo the same flip.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ray.h"

namespace kf {

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool mirror = false;
  int depth = 0;  // cameras draw in increasing depth
  std::uint32_t cullingMask = 0xffffffffu;
  CameraClear clearFlags = CameraClear::Skybox;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
  glm::vec4 rect{0, 0, 1, 1};  // viewport in 0..1 of the screen: x, y, width, height

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  // The enabled camera tagged "MainCamera", else the first enabled one; null if none.
  static Camera* main();
  // Enabled cameras by depth (then by when they were enabled).
  static std::vector<Camera*> AllCameras();

  // Pixels of the current screen this camera covers (x, y, w, h).
  glm::ivec4 PixelRect(int screenWidth, int screenHeight) const;
  glm::ivec4 pixelRect() const;
  float aspect() const;
  glm::mat4 viewMatrix() const;
  // Includes the mirror flip.
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 projectionMatrix() const { return ProjectionMatrix(aspect()); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // x, y in 0..1
  // A ray from the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0)); }
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  // The world point at depth screen.z in front of the camera under the screen point.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;

  // The camera's right axis in world space (its transform's, mirroring aside).
  glm::vec3 right() const;
  // World units per screen pixel at a given depth (for sizing world-space UI).
  float PixelsPerUnitAt(float depth) const;

 private:
  long long enableSeq_ = 0;
};

}  // namespace kf

KF_ENUM_NAMES(kf::CameraClear, "Skybox", "SolidColor", "Depth", "Nothing")
