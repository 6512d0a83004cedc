/*
 * Draws a line by handing its points, a material and two interpolating functions to EmitRibbon.
 * Points are edited through bounds-checked accessors and read afresh on each Submit. Only
 * object-space lines need a transformed copy of the points.
 */
#include "platform/render/LineRenderer.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Ribbon.h"
#include "platform/scene/Transform.h"

namespace kf {
KF_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Describe(FieldVisitor& f) {
  f("positions", positions);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("startColor", startColor);
  f("endColor", endColor);
  f("useWorldSpace", useWorldSpace);
  f("loop", loop);
  Renderer::Describe(f);
}

// A negative count becomes 0; growing keeps existing points and puts new ones at the origin.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n)), glm::vec3(0)); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on \"", gameObject().name, "\": position index ", index, " out of range (", positionCount(), ")");
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is not logged here and reads as the origin.
  if (index < 0 || index >= positionCount()) return glm::vec3(0);
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Submit(FrameBuilder& frame) {
  if (positions.size() < 2) return;
  // The raw pointer stays valid because DefaultUnlit keeps its material in a static.
  const Material* mat = materials.empty() || !materials[0] ? Material::DefaultUnlit().get() : materials[0].get();
  const float w0 = startWidth, w1 = endWidth;
  const glm::vec4 c0 = startColor, c1 = endColor;
  // Linear from start to end: widths 0.1 and 0.3 give 0.2 at t = 0.5.
  auto width = [w0, w1](float t) { return w0 + (w1 - w0) * t; };
  auto color = [c0, c1](float t) { return c0 + (c1 - c0) * t; };
  if (useWorldSpace) {
    EmitRibbon(frame, mat, positions.data(), positionCount(), loop, width, color);
  } else {
    const glm::mat4& m = transform().localToWorldMatrix();
    std::vector<glm::vec3> world;
    world.reserve(positions.size());
    // The w of 1 makes the matrix's translation apply to the point.
    for (auto& p : positions) world.emplace_back(m * glm::vec4(p, 1));
    EmitRibbon(frame, mat, world.data(), positionCount(), loop, width, color);
  }
}

}  // namespace kf
