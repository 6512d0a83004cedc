/*
 * Draws nothing and only counts what the frame would cost in draw calls, instances and triangles.
 * BeginFrame clears the counters, and DrawView and Draw2D add to them until the next frame.
 */
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"

namespace kf {

void NullBackend::BeginFrame(int, int, bool) { stats_ = {}; }

void NullBackend::DrawView(const FrameView& v) {
  // Shadow casters add draw calls but no triangles or instances.
  if (v.lighting.shadows) stats_.drawCalls += static_cast<int>(v.shadowCasters.size());
  if (v.clear == CameraClear::Skybox && v.sky) {
    stats_.drawCalls++;
    // Each cell of the sky grid is two triangles.
    stats_.triangles += kSkyGridColumns * kSkyGridRows * 2;
  }
  for (const auto* list : {&v.opaque, &v.blended})
    for (const MeshBatch& b : *list) {
      stats_.drawCalls++;
      stats_.instances += static_cast<int>(b.count);
      stats_.triangles += b.mesh->triangleCount() * static_cast<int>(b.count);
    }
  // An outline is a second draw of the same batch: 10 outlined boxes of 12 triangles count as 2
  // calls and 240 triangles, but still 10 instances.
  for (const MeshBatch& b : v.opaque)
    if (b.material->outline() > 0 && b.material->shader == ShaderKind::Lit) {
      stats_.drawCalls++;
      stats_.triangles += b.mesh->triangleCount() * static_cast<int>(b.count);
    }
  for (const auto* list : {&v.dynamicOpaque, &v.dynamicBlended})
    for (const DynamicBatch& b : *list) {
      stats_.drawCalls++;
      // Dynamic batches are counted by vertices, three to a triangle, not by indices.
      stats_.triangles += static_cast<int>(b.vertexCount / 3);
    }
}

void NullBackend::Draw2D(const Batch2D& batch) {
  for (const Batch2DCommand& c : batch.commands()) {
    if (!c.indexCount) continue;
    stats_.drawCalls++;
    stats_.drawCalls2D++;
    stats_.triangles += static_cast<int>(c.indexCount / 3);
  }
}

}  // namespace kf
