/*
 * Builds a strip of quads along the points, with width and colour sampled by distance travelled
 * rather than by point index. Edge points are worked out once per point and shared by neighbouring
 * quads, so the strip has no gaps at bends. Vertices are made in the space of the given points and
 * handed to the frame builder as plain triangles.
 */
#include "platform/render/Ribbon.h"

#include <vector>

#include "platform/render/Batch2D.h"
#include "platform/render/FrameBuilder.h"

namespace kf {

void EmitRibbon(FrameBuilder& frame, const Material* material, const glm::vec3* points, int count, bool loop,
                const std::function<float(float)>& width, const std::function<glm::vec4(float)>& color) {
  if (count < 2 || !material) return;
  std::vector<glm::vec3> pts(points, points + count);
  // Repeating the first point makes the closing segment an ordinary one.
  if (loop) pts.push_back(points[0]);
  const int n = static_cast<int>(pts.size());
  std::vector<float> along(static_cast<std::size_t>(n), 0.0f);
  for (int i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  // Points that all coincide would otherwise divide by zero below.
  const float total = along.back() > 1e-6f ? along.back() : 1.0f;

  // Left and right edge of each point, facing the camera.
  std::vector<glm::vec3> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
  std::vector<std::uint32_t> col(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // In a loop the first and last entries are the same point, so neighbours skip the duplicate:
    // three points give n = 4, and point 0 looks back to index 2.
    const glm::vec3 a = pts[i > 0 ? i - 1 : (loop ? n - 2 : 0)];
    const glm::vec3 b = pts[i < n - 1 ? i + 1 : (loop ? 1 : n - 1)];
    glm::vec3 tangent = b - a;
    if (glm::dot(tangent, tangent) < 1e-12f) tangent = frame.cameraRight();
    const glm::vec3 toCam = frame.cameraPosition() - pts[i];
    glm::vec3 side = glm::cross(tangent, toCam);
    // A strip pointing straight at the camera has no sideways direction of its own.
    if (glm::dot(side, side) < 1e-12f) side = frame.cameraUp();
    const float t = along[i] / total;
    side = glm::normalize(side) * (width(t) * 0.5f);
    left[i] = pts[i] - side;
    right[i] = pts[i] + side;
    col[i] = PackRgba8(color(t));
  }
  const glm::vec3 centre = (pts.front() + pts.back()) * 0.5f;
  // Two triangles per segment: four points need 18 vertices.
  DynamicVertex* v = frame.AddDynamic(material, (n - 1) * 6, centre);
  if (!v) return;
  for (int i = 0; i + 1 < n; ++i) {
    const float u0 = along[i] / total, u1 = along[i + 1] / total;
    const DynamicVertex l0{left[i], {u0, 0}, col[i]}, r0{right[i], {u0, 1}, col[i]};
    const DynamicVertex l1{left[i + 1], {u1, 0}, col[i + 1]}, r1{right[i + 1], {u1, 1}, col[i + 1]};
    *v++ = l0;
    *v++ = r0;
    *v++ = r1;
    *v++ = l0;
    *v++ = r1;
    *v++ = l1;
  }
}

}  // namespace kf
