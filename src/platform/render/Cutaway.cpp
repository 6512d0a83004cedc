#include "platform/render/Cutaway.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/Transform.h"

namespace kf {
KF_REGISTER_COMPONENT(CutawayFocus);

namespace {
std::vector<CutawayFocus*>& List() {
  static std::vector<CutawayFocus*> l;
  return l;
}
void Remove(CutawayFocus* c) { List().erase(std::remove(List().begin(), List().end(), c), List().end()); }
}  // namespace

void CutawayFocus::Describe(FieldVisitor& f) {
  f("offset", offset);
  f("size", size);
  f("softness", softness);
  f("depthMargin", depthMargin);
}
void CutawayFocus::OnEnable() {
  Remove(this);
  List().push_back(this);
}
void CutawayFocus::OnDisable() { Remove(this); }
CutawayFocus::~CutawayFocus() { Remove(this); }
const CutawayFocus* CutawayFocus::Current() { return List().empty() ? nullptr : List().back(); }

bool MakeCutawayView(const CutawayFocus& focus, const glm::mat4& view, const glm::mat4& projection, CutawayView& out) {
  out.active = false;
  const glm::vec3 world = focus.transform().position() + focus.offset;
  const glm::vec4 v = view * glm::vec4(world, 1.0f);
  const glm::vec4 c = projection * v;
  if (v.z <= 1e-3f || c.w <= 1e-3f) return false;
  out.centre = glm::vec2(c) / c.w;
  // Half the size in world units, seen at the focus's depth. The projection's
  // diagonal scales view x and y into clip units (its sign carries a mirror).
  out.radius = glm::vec2(std::abs(projection[0][0]) * std::max(0.01f, focus.size.x) * 0.5f,
                         std::abs(projection[1][1]) * std::max(0.01f, focus.size.y) * 0.5f) /
               c.w;
  out.depth = v.z - std::max(0.0f, focus.depthMargin);
  out.softness = std::clamp(focus.softness, 0.0f, 1.0f);
  return out.depth > 0.0f;
}

namespace {
// The rectangle on the view of a view-space box, clipped to depths below `depth`,
// against the opening (|x|^4 + |y|^4 < 1 in its radii, as the shader draws it).
bool RectMeetsOpening(const CutawayView& cut, const glm::mat4& projection, glm::vec3 lo, glm::vec3 hi) {
  hi.z = std::min(hi.z, cut.depth);
  if (lo.z <= 1e-3f) return true;  // reaching round the camera: say it meets
  glm::vec2 a(1e30f), b(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 c = projection * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
    const glm::vec2 ndc = glm::vec2(c) / std::max(1e-6f, c.w);
    a = glm::min(a, ndc);
    b = glm::max(b, ndc);
  }
  // The rectangle's point nearest the opening's centre.
  glm::vec2 d = (glm::clamp(cut.centre, a, b) - cut.centre) / glm::max(cut.radius, glm::vec2(1e-6f));
  d *= d;
  return glm::dot(d, d) < 1.0f;
}
}  // namespace

bool CutawayCovers(const CutawayView& cut, const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre,
                   const glm::vec3& extents, const glm::mat4& world) {
  const glm::mat4 toView = view * world;
  // Corner i has +extent on axis k where bit k of i is set.
  glm::vec3 corner[8];
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 q((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corner[i] = glm::vec3(toView * glm::vec4(centre + extents * q, 1.0f));
    lo = glm::min(lo, corner[i]);
    hi = glm::max(hi, corner[i]);
  }
  // Most of the level stands behind the hero or away from him on the view:
  // the whole box answers for them before its faces are looked at.
  if (lo.z >= cut.depth || !RectMeetsOpening(cut, projection, lo, hi)) return false;
  const glm::vec3 middle = (lo + hi) * 0.5f;
  // Each face as the shader sees it: only faces turned towards the camera
  // (within 45 degrees of facing it) open; a floor seen from above or a
  // pillar's side stays, or the floor would be notched in front of his feet.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3), base = side << axis;
      const glm::vec3 f[4] = {corner[base], corner[base | u], corner[base | v], corner[base | u | v]};
      glm::vec3 n = glm::cross(f[1] - f[0], f[2] - f[0]);
      if (glm::dot(n, n) < 1e-12f) continue;  // flat along this axis: its other faces stand for it
      n = glm::normalize(n);
      const glm::vec3 faceMiddle = (f[0] + f[1] + f[2] + f[3]) * 0.25f;
      if (glm::dot(n, faceMiddle - middle) < 0) n = -n;
      const float plane = glm::dot(n, faceMiddle);
      if (plane >= 0) continue;                                                 // turned away from the camera
      if (glm::length(glm::vec2(n)) * faceMiddle.z >= -plane) continue;        // seen aslant
      glm::vec3 flo = glm::min(glm::min(f[0], f[1]), glm::min(f[2], f[3]));
      glm::vec3 fhi = glm::max(glm::max(f[0], f[1]), glm::max(f[2], f[3]));
      if (flo.z < cut.depth && RectMeetsOpening(cut, projection, flo, fhi)) return true;
    }
  return false;
}

}  // namespace kf
