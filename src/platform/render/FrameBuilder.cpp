#include "platform/render/FrameBuilder.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace kf {

void FrameView::Clear() {
  instances.clear();
  opaque.clear();
  blended.clear();
  dynamicVertices.clear();
  dynamicOpaque.clear();
  dynamicBlended.clear();
}

void FrameBuilder::Build(const Camera& camera, int width, int height, FrameView& out) {
  out.Clear();
  matrices_.clear();
  opaque_.clear();
  blended_.clear();
  dynVerts_.clear();
  dynChunks_.clear();
  particlesAdded = 0;
  renderersSubmitted = 0;

  const Transform& t = camera.transform();
  camPos_ = t.position();
  const Quat q = t.rotation();
  camRight_ = q * Vec3(1, 0, 0);
  camUp_ = q * Vec3(0, 1, 0);
  camForward_ = q * Vec3(0, 0, 1);

  out.viewport = camera.PixelRect(width, height);
  out.view = camera.viewMatrix();
  out.projection = camera.ProjectionMatrix(static_cast<float>(out.viewport.z) / std::max(1, out.viewport.w));
  out.viewProjection = out.projection * out.view;
  out.cameraPosition = camPos_;
  out.mirrored = camera.mirror;
  out.clear = camera.clearFlags;
  out.clearColor = camera.backgroundColor;

  const RenderSettingsData& rs = RenderSettings::Current();
  out.sky = rs.skybox.get();
  FrameLighting& L = out.lighting;
  L.fog = rs.fog;
  L.fogMode = rs.fogMode;
  L.fogColor = glm::vec3(rs.fogColor);
  L.fogStart = rs.fogStartDistance;
  L.fogEnd = rs.fogEndDistance;
  L.fogDensity = rs.fogDensity;
  L.ambientSky = glm::vec3(rs.ambientSkyColor) * rs.ambientIntensity;
  L.ambientGround = glm::vec3(rs.ambientGroundColor) * rs.ambientIntensity;
  if (const Light* light = Light::Main()) {
    L.lightDirection = glm::normalize(light->transform().forward());
    L.lightColor = glm::vec3(light->color);
    L.lightIntensity = light->intensity;
  } else {
    L.lightDirection = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));
    L.lightColor = glm::vec3(1.0f, 0.96f, 0.9f);
    L.lightIntensity = 1.0f;
  }

  const std::uint32_t mask = camera.cullingMask;
  for (Renderer* r : Renderer::Enabled()) {
    const GameObject& go = r->gameObject();
    if (!(mask & (1u << (go.layer() & 31)))) continue;
    if (!go.activeInHierarchy()) continue;
    r->Submit(*this);
    ++renderersSubmitted;
  }
  Finish(out);
}

void FrameBuilder::AddMesh(const Mesh* mesh, const Material* material, const glm::mat4& world) {
  if (!mesh || !material) return;
  const auto index = static_cast<std::uint32_t>(matrices_.size());
  matrices_.push_back(world);
  if (material->blended()) {
    const glm::vec3 centre(world[3]);
    blended_.push_back({glm::dot(centre - camPos_, camForward_), mesh, material, index});
  } else {
    // Material first (state changes cost most), then mesh.
    const std::uint64_t key = (static_cast<std::uint64_t>(material->id()) << 32) |
                              (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mesh)) & 0xffffffffu);
    const glm::vec3 centre(world[3]);
    opaque_.push_back({key, glm::dot(centre - camPos_, camForward_), mesh, material, index});
  }
}

DynamicVertex* FrameBuilder::AddDynamic(const Material* material, int vertexCount, const glm::vec3& centre,
                                        const Texture* texture) {
  if (!material || vertexCount <= 0) return nullptr;
  const auto first = static_cast<std::uint32_t>(dynVerts_.size());
  dynVerts_.resize(dynVerts_.size() + static_cast<std::size_t>(vertexCount));
  dynChunks_.push_back({material, texture, first, static_cast<std::uint32_t>(vertexCount), glm::dot(centre - camPos_, camForward_)});
  return &dynVerts_[first];
}

void FrameBuilder::Finish(FrameView& out) {
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
    // Within a batch, near to far: the depth test then skips hidden pixels.
    if (a.key != b.key) return a.key < b.key;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.depth < b.depth;
  });
  out.instances.reserve(matrices_.size());
  for (const OpaqueItem& it : opaque_) {
    const auto at = static_cast<std::uint32_t>(out.instances.size());
    out.instances.push_back(matrices_[it.matrix]);
    if (!out.opaque.empty() && out.opaque.back().mesh == it.mesh && out.opaque.back().material == it.material)
      out.opaque.back().count++;
    else
      out.opaque.push_back({it.mesh, it.material, at, 1});
  }
  std::stable_sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) { return a.depth > b.depth; });
  for (const BlendedItem& it : blended_) {
    const auto at = static_cast<std::uint32_t>(out.instances.size());
    out.instances.push_back(matrices_[it.matrix]);
    if (!out.blended.empty() && out.blended.back().mesh == it.mesh && out.blended.back().material == it.material)
      out.blended.back().count++;
    else
      out.blended.push_back({it.mesh, it.material, at, 1});
  }

  // Dynamic geometry: opaque chunks grouped by material; blended back to front,
  // adjacent chunks of one material merged.
  std::vector<DynChunk> op, bl;
  for (auto& c : dynChunks_) (c.material->blended() ? bl : op).push_back(c);
  std::stable_sort(op.begin(), op.end(), [](const DynChunk& a, const DynChunk& b) { return a.material->id() < b.material->id() || (a.material == b.material && a.texture < b.texture);
  });
  std::stable_sort(bl.begin(), bl.end(), [](const DynChunk& a, const DynChunk& b) { return a.depth > b.depth; });
  out.dynamicVertices.reserve(dynVerts_.size());
  auto emit = [&](const std::vector<DynChunk>& chunks, std::vector<DynamicBatch>& batches) {
    for (const DynChunk& c : chunks) {
      const auto at = static_cast<std::uint32_t>(out.dynamicVertices.size());
      out.dynamicVertices.insert(out.dynamicVertices.end(), dynVerts_.begin() + c.first, dynVerts_.begin() + c.first + c.count);
      if (!batches.empty() && batches.back().material == c.material && batches.back().texture == c.texture)
        batches.back().vertexCount += c.count;
      else
        batches.push_back({c.material, c.texture, at, c.count, c.depth});
    }
  };
  emit(op, out.dynamicOpaque);
  emit(bl, out.dynamicBlended);
}

}  // namespace kf
