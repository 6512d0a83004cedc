/*
 * Records where a moving object has been and draws those positions as a ribbon. LateUpdate drops
 * expired points and appends new ones to points_, oldest first; Submit reads the list backwards,
 * so the ribbon starts at the object. Both use the same `emitting` switch: turned off, the
 * recorded points still age out and are drawn until they do.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Ribbon.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace kf {
KF_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Describe(FieldVisitor& f) {
  f("time", time);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("startColor", startColor);
  f("endColor", endColor);
  f("minVertexDistance", minVertexDistance);
  f("emitting", emitting);
  Renderer::Describe(f);
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // Without this, a component re-enabled elsewhere would draw a strip from its old place to the
  // new one.
  points_.clear();
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > time; }),
                points_.end());
  if (!emitting) return;
  const glm::vec3 here = transform().position();
  // Distance is taken from the last recorded point, not the last frame, so slow movement adds up:
  // at 0.02 a frame and a 0.05 threshold, the third frame (0.06) records.
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, now});
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0);
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Submit(FrameBuilder& frame) {
  if (points_.empty()) return;
  std::vector<glm::vec3> pts;
  pts.reserve(points_.size() + 1);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) pts.push_back(it->position);  // head first
  const glm::vec3 head = transform().position();
  // Joins the strip to the object between recordings; the small threshold avoids a zero-length
  // first segment.
  if (emitting && glm::distance(pts.front(), head) > 1e-5f) pts.insert(pts.begin(), head);
  if (pts.size() < 2) return;
  const Material* mat = materials.empty() || !materials[0] ? Material::DefaultUnlit().get() : materials[0].get();
  const float w0 = startWidth, w1 = endWidth;
  const glm::vec4 c0 = startColor, c1 = endColor;
  EmitRibbon(
      frame, mat, pts.data(), static_cast<int>(pts.size()), false, [w0, w1](float t) { return w0 + (w1 - w0) * t; },
      [c0, c1](float t) { return c0 + (c1 - c0) * t; });
}

}  // namespace kf
