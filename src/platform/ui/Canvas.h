#pragma once
// A canvas: the root of a tree of interface objects.
//
// Screen-space canvases scale from a reference resolution (1920x1080) matched
// to the screen height by default, so the same layout fits every landscape
// phone: a 2400x1080 phone gets a wider canvas of the same height. World-space
// canvases (the hearts above the hero) are drawn as a screen-facing panel at
// the screen point of their object, sized by how many pixels one world unit
// covers there; the projection comes from the camera through a hook that the
// render side installs (SetWorldProjector).
//
// Draw order: root canvases by sortingOrder, then by the order they were first
// enabled (which is hierarchy order for a loaded scene, and keeps a canvas's
// place when it is hidden and shown again); inside a canvas, by
// hierarchy (parents before children, siblings in order). A Canvas below
// another canvas is laid out and drawn as part of its root.
#include <functional>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiGeometry.h"

namespace kf {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Scaling of screen-space canvases.
  bool scaleWithScreenSize = true;
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 1.0f;  // 0 matches width, 1 height
  float scaleFactor = 1.0f;         // used when scaleWithScreenSize is off
  // World-space canvases: canvas units per world unit (100 puts a 100-unit
  // heart on one metre); the object's scale multiplies it.
  float unitsPerWorldUnit = 100.0f;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // Screen pixels per canvas unit.
  float EffectiveScale() const;
  // The root rect's size in canvas units.
  glm::vec2 size() const;
  // Canvas units (root rect bottom-left at 0,0) -> screen pixels.
  Affine2 canvasToScreen() const;
  // False for a world-space canvas behind the camera or with no projector.
  bool visible() const;

  // Live root canvases in draw order (bottom first).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  // world point -> screen pixels (bottom-left origin) and the screen pixels
  // one world unit covers there; false when the point is behind the camera.
  using WorldProjector = std::function<bool(const glm::vec3& world, glm::vec2& screen, float& pixelsPerUnit)>;
  static void SetWorldProjector(WorldProjector p);
  static const WorldProjector& worldProjector();

  // The screen size the canvases scale to (Screen's, unless a test overrides).
  static glm::vec2 ScreenSize();

 private:
  bool WorldPlacement(glm::vec2& screen, float& scale) const;
  long long enableSeq_ = 0;
  bool listed_ = false;
};

}  // namespace kf

KF_ENUM_NAMES(kf::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
