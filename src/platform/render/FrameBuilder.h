#pragma once
// Builds one camera's FrameView from the enabled renderers: opaque meshes are
// grouped by material and mesh into instanced batches (few draw calls for
// many boxes) drawn near to far, blended ones sorted back to front, and the camera-facing
// geometry of lines, trails and particles merged per material.
#include <cstdint>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace kf {

class Camera;
class Renderer;

class FrameBuilder {
 public:
  // Fills `out` for `camera` at a drawable of width x height pixels.
  void Build(const Camera& camera, int width, int height, FrameView& out);

  // What renderers call from Submit.
  void AddMesh(const Mesh* mesh, const Material* material, const glm::mat4& world, bool castShadows = true);
  // Room for `vertexCount` vertices (a triangle list) drawn with `material`;
  // `centre` sorts blended geometry. The pointer is valid until the next call.
  DynamicVertex* AddDynamic(const Material* material, int vertexCount, const glm::vec3& centre,
                            const Texture* texture = nullptr);

  // The camera being built for.
  const glm::vec3& cameraPosition() const { return camPos_; }
  const glm::vec3& cameraRight() const { return camRight_; }
  const glm::vec3& cameraUp() const { return camUp_; }
  const glm::vec3& cameraForward() const { return camForward_; }
  int particlesAdded = 0;
  int renderersSubmitted = 0;
  int culled = 0;  // meshes outside the view (and casting no shadow into it)
  // Renderers whose "_Cutaway" meshes open around the cut-away focus in this
  // view (see Cutaway.h), each once; valid until the next Build.
  const std::vector<const Renderer*>& cutAway() const { return cutAway_; }

 private:
  struct OpaqueItem {
    std::uint64_t key;
    float depth;
    const Mesh* mesh;
    const Material* material;
    std::uint32_t matrix;
    bool casts;
    bool seen;  // inside the camera's view (else only a shadow caster)
    const Mesh* caster;  // what the shadow pass draws for it
    glm::vec4 lightBounds;  // bounding sphere in the light's view: centre, radius
  };
  struct BlendedItem {
    int order;
    float depth;
    const Mesh* mesh;
    const Material* material;
    std::uint32_t matrix;
    glm::vec4 lightBounds;
  };
  struct DynChunk {
    const Material* material;
    const Texture* texture;
    std::uint32_t first, count;
    float depth;
    int order;
  };
  int order_ = 0;  // the sortingOrder of the renderer submitting
  const Renderer* submitting_ = nullptr;
  glm::mat4 viewMatrix_{1.0f}, projection_{1.0f};
  CutawayView cut_;  // the opening being tested for, when active
  std::vector<const Renderer*> cutAway_;
  void Finish(FrameView& out);
  void SetCullVolumes(const glm::mat4& viewProjection, const glm::mat4* shadowViewProjection);
  glm::vec4 viewPlanes_[6];
  glm::vec4 shadowPlanes_[6];
  bool hasShadowPlanes_ = false;
  float lodScale_ = 1.0f;  // pixels per world unit at depth 1
  bool shadows_ = false;
  glm::mat4 lightView_{1.0f};
  float shadowTexel_ = 0.0f;  // one shadow-map texel in world units
  glm::vec2 shadowOrigin_{0};  // the map's first texel corner in the light's view
  float sliceNear_ = 0.1f, sliceFar_ = 1.0f, fovY_ = 60.0f, aspect_ = 1.0f;  // the camera's shadowed slice
  float receiverFar_ = 0.0f;  // view depth of the farthest point of a mesh seen
  glm::ivec4 ShadowRect(int resolution) const;  // world to the light's view (x, y across the map, z along the light)
  // Light-view spheres of this frame's shadow casters: a mesh none of them can
  // darken draws without the shadow taps.
  std::vector<glm::vec4> casterBounds_;
  bool InReach(const glm::vec4& receiver) const;

  glm::vec3 camPos_{0}, camRight_{1, 0, 0}, camUp_{0, 1, 0}, camForward_{0, 0, 1};
  std::vector<glm::mat4> matrices_;
  std::vector<OpaqueItem> opaque_;
  std::vector<BlendedItem> blended_;
  std::vector<DynamicVertex> dynVerts_;
  std::vector<DynChunk> dynChunks_;
  // Sorting the opaque batches near to far (kept between frames).
  std::vector<float> nearest_;
  std::vector<std::uint32_t> batchOrder_;
  std::vector<MeshBatch> sortedBatches_;
};

}  // namespace kf
