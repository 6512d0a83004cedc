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
  out = CutawayView{};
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

bool CutawayCovers(const CutawayView& cut, const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre,
                   const glm::vec3& extents, const glm::mat4& world) {
  const glm::mat4 toView = view * world;
  const glm::vec3 middle(toView * glm::vec4(centre, 1.0f));
  // Each face of the box as the shader sees it: only faces turned towards the
  // camera (within 45 degrees of facing it) open; a floor seen from above or a
  // pillar's side stays, or the floor would be notched in front of his feet.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = -1; side <= 1; side += 2) {
      glm::vec3 corners[4];
      for (int k = 0; k < 4; ++k) {
        glm::vec3 q;
        q[axis] = static_cast<float>(side);
        q[(axis + 1) % 3] = (k & 1) ? 1.0f : -1.0f;
        q[(axis + 2) % 3] = (k & 2) ? 1.0f : -1.0f;
        corners[k] = glm::vec3(toView * glm::vec4(centre + extents * q, 1.0f));
      }
      const glm::vec3 faceMiddle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
      glm::vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
      if (glm::dot(n, n) < 1e-12f) continue;  // flat along this axis: its other faces stand for it
      n = glm::normalize(n);
      if (glm::dot(n, faceMiddle - middle) < 0) n = -n;
      const float plane = glm::dot(n, faceMiddle);
      if (plane >= 0) continue;  // turned away from the camera
      if (glm::length(glm::vec2(n)) * faceMiddle.z >= -plane) continue;  // seen aslant
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (const glm::vec3& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
      }
      // Only its part in front of the opening's depth opens.
      if (lo.z >= cut.depth) continue;
      hi.z = std::min(hi.z, cut.depth);
      if (lo.z <= 1e-3f) return true;  // reaching round the camera: say it covers
      glm::vec2 a(1e30f), b(-1e30f);
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec4 c = projection * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / std::max(1e-6f, c.w);
        a = glm::min(a, ndc);
        b = glm::max(b, ndc);
      }
      // The face's rectangle on the view against the opening, measured in its radii.
      const glm::vec2 d = (glm::clamp(cut.centre, a, b) - cut.centre) / glm::max(cut.radius, glm::vec2(1e-6f));
      if (glm::dot(d, d) < 1.0f) return true;
    }
  return false;
}

}  // namespace kf
