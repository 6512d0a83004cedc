#pragma once
// Cutting level geometry away in front of the hero. In a side view the near
// face of a platform, wall or pillar can stand between the camera and the hero
// (he slides under a low platform, the camera looks down onto him); the lit
// shader then opens a rounded rectangle around him in every material marked "_Cutaway",
// only where that geometry is nearer the camera than he is and turned towards
// the camera (a near face, not the floor's top seen from above), so the floor
// under him and the walls behind him stay whole. The edge is dithered, not blended:
// the cut geometry stays opaque, draws in its usual batch and needs no sorting.
//
// `CutawayFocus` marks what must stay seen (the hero's template carries it).
// The frame builder tests the cut-able meshes of the main camera's view against
// the opening and switches the cut on only for a frame where one of them stands
// in front of the focus, so a hero in the open costs no pixel anything.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace kf {

struct CutawayView;

class CutawayFocus final : public Component {
 public:
  // From the object's position to the middle of what must stay seen.
  glm::vec3 offset{0.0f};
  // The opening's width and height in world units at the focus's depth: a
  // rounded rectangle (|x|^4 + |y|^4 = 1 in its half sizes) around `offset`.
  glm::vec2 size{2.0f, 2.7f};
  // Part of the opening's half size, at its rim, over which the geometry dithers back in (0..1).
  float softness = 0.25f;
  // Geometry opens only where it is at least this much nearer the camera than
  // the focus: what the focus stands on or beside at its own depth stays.
  float depthMargin = 0.6f;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  ~CutawayFocus() override;
  // The last enabled focus, or null.
  static const CutawayFocus* Current();
};

// The opening of `focus` for a camera of these matrices (view space looks
// along +z, clip w is the view depth). False, and `out` inactive, when the
// focus is behind the camera.
bool MakeCutawayView(const CutawayFocus& focus, const glm::mat4& view, const glm::mat4& projection, CutawayView& out);

// Whether a box (`centre` +- `extents` in the space `world` takes to the world)
// has a face the shader opens: turned to the camera within 45 degrees, nearer
// than the opening's depth, overlapping the opening on the view. Exact for the
// level's boxes, which stand square to the side view; the face's view-space
// bounds make it conservative for a box seen aslant.
bool CutawayCovers(const CutawayView& cut, const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre,
                   const glm::vec3& extents, const glm::mat4& world);

}  // namespace kf
