#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Cutaway.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace kf {

namespace {
// The corners of the camera's frustum between view depths n and f.
void SliceCorners(const glm::mat4& view, float fovY, float aspect, float n, float f, glm::vec3 corners[8]) {
  const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(fovY), std::max(1e-3f, aspect), n, f);
  const glm::mat4 inv = glm::inverse(proj * view);
  for (int i = 0; i < 8; ++i) {
    glm::vec4 c = inv * glm::vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
    corners[i] = glm::vec3(c) / c.w;
  }
}

// The light's view of the camera's frustum up to `distance`: an orthographic
// box around the slice's bounding sphere, moved in whole shadow-map texels so
// the shadows do not shimmer while the camera follows the hero.
glm::mat4 ShadowMatrix(const Camera& camera, float aspect, float distance, const glm::vec3& lightDir, int resolution,
                       glm::mat4& lightViewOut, float& texelOut, glm::vec2& originOut) {
  const float n = std::max(1e-3f, camera.nearClipPlane);
  const float f = std::max(n * 1.01f, std::min(camera.farClipPlane, distance));
  glm::vec3 corners[8];
  SliceCorners(camera.viewMatrix(), camera.fieldOfView, aspect, n, f, corners);
  glm::vec3 centre(0);
  for (const glm::vec3& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (auto& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius * 16.0f) / 16.0f;
  const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0), lightDir, up);
  lightViewOut = lightView;
  glm::vec3 lc = glm::vec3(lightView * glm::vec4(centre, 1));
  const float texel = 2 * radius / static_cast<float>(resolution);
  texelOut = texel;
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  originOut = glm::vec2(lc.x - radius, lc.y - radius);
  // Casters up to 60 units towards the light still throw their shadow in.
  const glm::mat4 ortho = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - radius - 60.0f,
                                          lc.z + radius);
  return ortho * lightView;
}
}  // namespace

void FrameView::Clear() {
  instances.clear();
  opaque.clear();
  shadowCasters.clear();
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
  culled = 0;
  cutAway_.clear();
  receiverFar_ = 0.0f;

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
  viewMatrix_ = out.view;
  projection_ = out.projection;
  out.cameraPosition = camPos_;
  lodScale_ = static_cast<float>(out.viewport.w) / (2.0f * std::tan(glm::radians(std::max(1.0f, camera.fieldOfView)) * 0.5f));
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

  L.shadows = rs.shadows && rs.shadowStrength > 0 && rs.shadowDistance > camera.nearClipPlane;
  if (L.shadows) {
    L.shadowStrength = glm::clamp(rs.shadowStrength, 0.0f, 1.0f);
    L.shadowResolution = glm::clamp(rs.shadowResolution, 256, 4096);
    L.shadowViewProjection = ShadowMatrix(camera, static_cast<float>(out.viewport.z) / std::max(1, out.viewport.w),
                                          rs.shadowDistance, L.lightDirection, L.shadowResolution, lightView_, shadowTexel_, shadowOrigin_);
    const float aspect = static_cast<float>(out.viewport.z) / std::max(1, out.viewport.w);
    sliceNear_ = std::max(1e-3f, camera.nearClipPlane);
    sliceFar_ = std::max(sliceNear_ * 1.01f, std::min(camera.farClipPlane, rs.shadowDistance));
    fovY_ = camera.fieldOfView;
    aspect_ = aspect;
  }

  // Only the main camera cuts: portraits and other views show the level whole.
  cut_.active = false;
  cut_.materials.clear();
  if (const CutawayFocus* focus = CutawayFocus::Current(); focus && &camera == Camera::main())
    cut_.active = MakeCutawayView(*focus, out.view, out.projection, cut_);

  shadows_ = L.shadows;
  SetCullVolumes(out.viewProjection, L.shadows ? &L.shadowViewProjection : nullptr);
  const std::uint32_t mask = camera.cullingMask;
  for (Renderer* r : Renderer::Enabled()) {
    const GameObject& go = r->gameObject();
    if (!(mask & (1u << (go.layer() & 31)))) continue;
    if (!go.activeInHierarchy()) continue;
    order_ = r->sortingOrder;
    submitting_ = r;
    r->Submit(*this);
    ++renderersSubmitted;
  }
  submitting_ = nullptr;
  out.cutaway = cut_;
  out.cutaway.active = cut_.active && !cutAway_.empty();
  Finish(out);
}

namespace {
// Planes of a clip-space volume (x, y and z in -1..1), normals pointing in.
void ExtractPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  for (int i = 0; i < 6; ++i) planes[i] /= std::max(1e-12f, glm::length(glm::vec3(planes[i])));
}
bool SphereInside(const glm::vec4 planes[6], const glm::vec3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
  return true;
}
}  // namespace

void FrameBuilder::SetCullVolumes(const glm::mat4& viewProjection, const glm::mat4* shadowViewProjection) {
  ExtractPlanes(viewProjection, viewPlanes_);
  hasShadowPlanes_ = shadowViewProjection != nullptr;
  if (hasShadowPlanes_) {
    ExtractPlanes(*shadowViewProjection, shadowPlanes_);
    // The light's box reaches back towards the light without limit: casters
    // behind its near plane still throw their shadow in.
    shadowPlanes_[4] = glm::vec4(0, 0, 0, 1e30f);
  }
}

void FrameBuilder::AddMesh(const Mesh* mesh, const Material* material, const glm::mat4& world, bool castShadows) {
  if (!mesh || !material) return;
  // A bounding sphere for culling and for the level of detail.
  const float scale = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                          glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                          glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
  const glm::vec3 centre(world * glm::vec4(mesh->bounds().center, 1.0f));
  const float radius = glm::length(mesh->bounds().extents) * scale;
  const bool seen = SphereInside(viewPlanes_, centre, radius);
  const bool casts = castShadows && material->shader != ShaderKind::Additive && !material->blended() && shadows_ &&
                     hasShadowPlanes_ && SphereInside(shadowPlanes_, centre, radius);
  if (!seen && !casts) {
    ++culled;
    return;
  }
  const float depth = glm::dot(centre - camPos_, camForward_);
  if (seen && shadows_) {
    // How far the mesh's box reaches along the view: the shadow map need
    // cover the view only as deep as the farthest mesh that shows in it.
    const glm::vec3 e = mesh->bounds().extents;
    const float reach = std::abs(glm::dot(glm::vec3(world[0]), camForward_)) * e.x +
                        std::abs(glm::dot(glm::vec3(world[1]), camForward_)) * e.y +
                        std::abs(glm::dot(glm::vec3(world[2]), camForward_)) * e.z;
    receiverFar_ = std::max(receiverFar_, depth + reach);
  }
  const glm::vec4 lightBounds(glm::vec3(lightView_ * glm::vec4(centre, 1.0f)), radius);
  if (seen && cut_.active && material->cutaway() && submitting_ &&
      (cutAway_.empty() || cutAway_.back() != submitting_) &&
      CutawayCovers(cut_, viewMatrix_, projection_, mesh->bounds().center, mesh->bounds().extents, world)) {
    cutAway_.push_back(submitting_);
    if (std::find(cut_.materials.begin(), cut_.materials.end(), material) == cut_.materials.end())
      cut_.materials.push_back(material);
  }
  const Mesh* caster = mesh->shadowProxy ? mesh->shadowProxy.get() : mesh;
  if (mesh->lowDetail) {
    // Radius on screen in pixels: under 30 the middle level, under 12 the coarsest.
    const float pixels = depth > 0 ? radius * lodScale_ / depth : 1e9f;
    if (pixels < 30.0f) mesh = mesh->lowDetail.get();
    if (pixels < 12.0f && mesh->lowDetail) mesh = mesh->lowDetail.get();
  }
  const auto index = static_cast<std::uint32_t>(matrices_.size());
  matrices_.push_back(world);
  if (material->blended()) {
    blended_.push_back({order_, depth, mesh, material, index, lightBounds});
  } else {
    // Material first (state changes cost most), then mesh.
    const std::uint64_t key = (static_cast<std::uint64_t>(material->id()) << 32) |
                              (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(mesh)) & 0xffffffffu);
    opaque_.push_back({key, depth, mesh, material, index, casts, seen, caster, lightBounds});
  }
}

DynamicVertex* FrameBuilder::AddDynamic(const Material* material, int vertexCount, const glm::vec3& centre,
                                        const Texture* texture) {
  if (!material || vertexCount <= 0) return nullptr;
  const auto first = static_cast<std::uint32_t>(dynVerts_.size());
  dynVerts_.resize(dynVerts_.size() + static_cast<std::size_t>(vertexCount));
  dynChunks_.push_back({material, texture, first, static_cast<std::uint32_t>(vertexCount),
                        glm::dot(centre - camPos_, camForward_), order_});
  return &dynVerts_[first];
}

// Can a caster's shadow fall on the receiver's sphere? The shadow runs from
// the caster along the light: it reaches the receiver when their spheres
// overlap across the light and the caster begins before the receiver ends
// along it. Spheres are generous; a receiver wrongly kept only pays the taps.
// The margin covers what the shader's lookup adds: its normal offset (2.5
// texels) and the soft taps' spread (1.4 texels), rounded up.
bool FrameBuilder::InReach(const glm::vec4& r) const {
  const float margin = 6.0f * shadowTexel_;
  for (const glm::vec4& c : casterBounds_) {
    const float reach = c.w + r.w + margin;
    const float dx = c.x - r.x, dy = c.y - r.y;
    if (dx * dx + dy * dy < reach * reach && c.z - c.w < r.z + r.w + margin) return true;
  }
  return false;
}

// The part of the shadow map the view can look up: the light's view of the
// frustum from the near plane to the farthest mesh seen (or the shadow
// distance), in whole texels of the map, grown by what a lookup adds (its
// normal offset, the soft taps and their filtering). The shadow pass draws
// and clears only there; casters wholly outside it are left out. The texels
// keep their size and place, so the shadows look the same.
glm::ivec4 FrameBuilder::ShadowRect(int resolution) const {
  const float far = std::min(sliceFar_, receiverFar_);
  if (far <= sliceNear_ || shadowTexel_ <= 0) return {0, 0, 0, 0};
  glm::vec3 corners[8];
  SliceCorners(viewMatrix_, fovY_, aspect_, sliceNear_, far, corners);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& c : corners) {
    const glm::vec2 l(lightView_ * glm::vec4(c, 1.0f));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  }
  constexpr int kMargin = 6;
  const glm::ivec2 a = glm::clamp(glm::ivec2(glm::floor((lo - shadowOrigin_) / shadowTexel_)) - kMargin, 0, resolution);
  const glm::ivec2 b = glm::clamp(glm::ivec2(glm::ceil((hi - shadowOrigin_) / shadowTexel_)) + kMargin, 0, resolution);
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void FrameBuilder::Finish(FrameView& out) {
  casterBounds_.clear();
  glm::vec2 rectLo(0), rectHi(0);  // the shadow rectangle in the light's view
  if (shadows_) {
    FrameLighting& L = out.lighting;
    L.shadowRect = ShadowRect(L.shadowResolution);
    rectLo = shadowOrigin_ + glm::vec2(L.shadowRect.x, L.shadowRect.y) * shadowTexel_;
    rectHi = rectLo + glm::vec2(L.shadowRect.z, L.shadowRect.w) * shadowTexel_;
    for (OpaqueItem& it : opaque_) {
      if (!it.casts) continue;
      const glm::vec4& c = it.lightBounds;
      it.casts = L.shadowRect.z > 0 && L.shadowRect.w > 0 && c.x + c.w > rectLo.x && c.x - c.w < rectHi.x &&
                 c.y + c.w > rectLo.y && c.y - c.w < rectHi.y;
      if (it.casts) casterBounds_.push_back(c);
    }
  }
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
    // Within a batch, near to far: the depth test then skips hidden pixels.
    if (a.key != b.key) return a.key < b.key;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.depth < b.depth;
  });
  out.instances.reserve(matrices_.size());
  nearest_.clear();
  for (const OpaqueItem& it : opaque_) {
    if (!it.seen) continue;
    const auto at = static_cast<std::uint32_t>(out.instances.size());
    out.instances.push_back(matrices_[it.matrix]);
    const bool receives = !casterBounds_.empty() && InReach(it.lightBounds);
    if (!out.opaque.empty() && out.opaque.back().mesh == it.mesh && out.opaque.back().material == it.material) {
      out.opaque.back().count++;
      out.opaque.back().receivesShadow |= receives;
    } else {
      out.opaque.push_back({it.mesh, it.material, at, 1, 0, receives});
      nearest_.push_back(it.depth);  // the batch's nearest instance: they run near to far
    }
  }
  // The batches near to far as well: a pixel hidden behind nearer geometry
  // fails the depth test before it is shaded, and a software rasteriser
  // shades every pixel that passes. The back walls, which fill most of the
  // view, then draw last and pay only for what is left open.
  batchOrder_.resize(out.opaque.size());
  for (std::size_t i = 0; i < batchOrder_.size(); ++i) batchOrder_[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(batchOrder_.begin(), batchOrder_.end(), [&](std::uint32_t a, std::uint32_t b) { return nearest_[a] < nearest_[b]; });
  sortedBatches_.clear();
  for (std::uint32_t i : batchOrder_) sortedBatches_.push_back(out.opaque[i]);
  out.opaque.swap(sortedBatches_);
  // Shadow casters by mesh alone: the depth pass needs no material, so every
  // instance of a mesh goes in one draw. Soft shadows do not show detail, so
  // casters draw their mesh's shadow proxy (fewer meshes, fewer triangles).
  if (shadows_) {
    std::vector<std::pair<const Mesh*, std::uint32_t>> casters;
    casters.reserve(opaque_.size());
    for (const OpaqueItem& it : opaque_) {
      if (!it.casts) continue;
      casters.emplace_back(it.caster, it.matrix);
    }
    std::stable_sort(casters.begin(), casters.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& [mesh, matrix] : casters) {
      const auto at = static_cast<std::uint32_t>(out.instances.size());
      out.instances.push_back(matrices_[matrix]);
      if (!out.shadowCasters.empty() && out.shadowCasters.back().mesh == mesh) out.shadowCasters.back().count++;
      else out.shadowCasters.push_back({mesh, nullptr, at, 1});
    }
  }
  std::stable_sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  for (const BlendedItem& it : blended_) {
    const auto at = static_cast<std::uint32_t>(out.instances.size());
    out.instances.push_back(matrices_[it.matrix]);
    const bool receives = !casterBounds_.empty() && InReach(it.lightBounds);
    if (!out.blended.empty() && out.blended.back().mesh == it.mesh && out.blended.back().material == it.material &&
        out.blended.back().order == it.order) {
      out.blended.back().count++;
      out.blended.back().receivesShadow |= receives;
    } else {
      out.blended.push_back({it.mesh, it.material, at, 1, it.order, receives});
    }
  }

  // Dynamic geometry: opaque chunks grouped by material; blended back to front,
  // adjacent chunks of one material merged.
  std::vector<DynChunk> op, bl;
  for (auto& c : dynChunks_) (c.material->blended() ? bl : op).push_back(c);
  std::stable_sort(op.begin(), op.end(), [](const DynChunk& a, const DynChunk& b) { return a.material->id() < b.material->id() || (a.material == b.material && a.texture < b.texture);
  });
  std::stable_sort(bl.begin(), bl.end(), [](const DynChunk& a, const DynChunk& b) {
    return a.order != b.order ? a.order < b.order : a.depth > b.depth;
  });
  out.dynamicVertices.reserve(dynVerts_.size());
  auto emit = [&](const std::vector<DynChunk>& chunks, std::vector<DynamicBatch>& batches) {
    for (const DynChunk& c : chunks) {
      const auto at = static_cast<std::uint32_t>(out.dynamicVertices.size());
      out.dynamicVertices.insert(out.dynamicVertices.end(), dynVerts_.begin() + c.first, dynVerts_.begin() + c.first + c.count);
      if (!batches.empty() && batches.back().material == c.material && batches.back().texture == c.texture &&
          batches.back().order == c.order)
        batches.back().vertexCount += c.count;
      else
        batches.push_back({c.material, c.texture, at, c.count, c.depth, c.order});
    }
  };
  emit(op, out.dynamicOpaque);
  emit(bl, out.dynamicBlended);
}

}  // namespace kf
