#pragma once
// What the frame builder hands a backend: per camera, the instanced mesh
// batches, the blended draws sorted back to front, the camera-facing geometry
// of lines, trails and particles, and the scene's light, fog and sky. A
// backend draws it (OpenGL) or only counts it (null), so both report the same
// statistics for the same frame.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Batch2D.h"

namespace kf {

class Mesh;
class Material;
class Texture;

// One mesh drawn `count` times with one material (instances are consecutive
// model matrices in FrameView::instances).
struct MeshBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  std::uint32_t firstInstance = 0;
  std::uint32_t count = 0;
  int order = 0;  // the renderer's sortingOrder (blended batches)
  // Some shadow caster may darken one of its instances. A batch that no caster
  // can reach draws without the shadow-map taps, which are about half of a
  // lit pixel's cost on a software rasteriser; what it shows is the same.
  bool receivesShadow = false;
};

struct DynamicVertex {
  glm::vec3 position{0};
  glm::vec2 uv{0};  // v down, as images store rows
  std::uint32_t color = 0xffffffffu;
};

// Triangles of dynamic geometry with one material.
struct DynamicBatch {
  const Material* material = nullptr;
  const Texture* texture = nullptr;  // replaces the material's (particles' soft disc)
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  float depth = 0;  // view depth of its centre, for sorting blended geometry
  int order = 0;    // the renderer's sortingOrder (blended batches)
};

enum class FogMode : std::uint8_t { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

struct FrameLighting {
  glm::vec3 lightDirection{0.3f, -0.8f, 0.5f};  // towards which the light shines (unit)
  glm::vec3 lightColor{1.0f, 0.96f, 0.9f};
  float lightIntensity = 1.0f;
  glm::vec3 ambientSky{0.55f, 0.6f, 0.7f};
  glm::vec3 ambientGround{0.3f, 0.27f, 0.25f};
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  glm::vec3 fogColor{0.7f, 0.78f, 0.88f};
  float fogStart = 20.0f, fogEnd = 80.0f, fogDensity = 0.02f;
  // Shadows of opaque meshes from the directional light, over the part of
  // the view nearer than the shadow distance.
  bool shadows = false;
  float shadowStrength = 0.75f;
  int shadowResolution = 2048;
  glm::mat4 shadowViewProjection{1.0f};  // world -> light clip space
  // The texels of the map (x, y, width, height) the view's lookups can reach:
  // the shadow pass need draw only there. Zero width: none.
  glm::ivec4 shadowRect{0, 0, 0, 0};
};

// The opening cut into "_Cutaway" materials around the focus (see Cutaway.h).
// Active only when a cut-able mesh of the view stands in front of the focus.
struct CutawayView {
  bool active = false;
  glm::vec2 centre{0};     // the focus on the view, in clip units (-1..1)
  glm::vec2 radius{0};     // half width and half height of the opening, clip units
  float depth = 0;         // geometry nearer than this view depth opens
  float softness = 0.25f;  // part of the radius at the rim that dithers back in
  // The materials of the meshes found in front of the focus: only their
  // batches draw with the cut (a back wall of another material keeps the
  // plain shader and its early depth test).
  std::vector<const Material*> materials;
  bool Cuts(const Material* m) const {
    return active && std::find(materials.begin(), materials.end(), m) != materials.end();
  }
};

enum class CameraClear : std::uint8_t { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

struct FrameView {
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 cameraPosition{0};
  glm::ivec4 viewport{0, 0, 1, 1};  // x, y, width, height in pixels (bottom-left origin)
  bool mirrored = false;            // the image is flipped left to right
  CameraClear clear = CameraClear::Skybox;
  glm::vec4 clearColor{0.2f, 0.25f, 0.3f, 1};
  const Material* sky = nullptr;    // the gradient; null falls back to the clear colour
  FrameLighting lighting;
  CutawayView cutaway;

  std::vector<glm::mat4> instances;
  std::vector<MeshBatch> opaque;       // grouped by material, then mesh
  // Blended meshes and blended dynamic geometry are each sorted by order, then
  // back to front; a backend draws both lists order by order (all of order 0,
  // meshes first, then all of order 1...).
  std::vector<MeshBatch> blended;      // back to front, one instance each (or runs of equals)
  std::vector<MeshBatch> shadowCasters;  // by mesh alone (material null), when shadows are on
  std::vector<DynamicVertex> dynamicVertices;
  std::vector<DynamicBatch> dynamicOpaque;
  std::vector<DynamicBatch> dynamicBlended;  // back to front

  void Clear();
};

// The sky is a grid of this many cells over the view (two triangles each).
constexpr int kSkyGridColumns = 8;
constexpr int kSkyGridRows = 24;

struct BackendStats {
  int drawCalls = 0;
  int drawCalls2D = 0;
  int triangles = 0;
  int instances = 0;
  int texelsUploaded = 0;  // texture pixels sent to the GPU this frame
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  virtual bool gpu() const { return false; }
  // Starts a frame of this drawable size. Cameras clear what they cover, so
  // the whole target is cleared only when asked (no camera drew).
  virtual void BeginFrame(int width, int height, bool clear = true) = 0;
  virtual void DrawView(const FrameView& view) = 0;
  virtual void Draw2D(const Batch2D& batch) = 0;
  virtual void EndFrame() = 0;
  // The finished frame as RGBA8 rows top to bottom; false when there is none.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) { return false; }
  // Draws one view into an offscreen image of width x height (cleared to
  // transparent black) and reads it back as RGBA8 rows top to bottom; the
  // screen's frame is left as it was. False when the backend draws nothing
  // (null) or the image cannot be made.
  virtual bool RenderToPixels(const FrameView& view, int width, int height, std::vector<std::uint8_t>& rgba) {
    return false;
  }
  // The 3D view's resolution against the screen's (0.5 ... 1): views are drawn
  // smaller and scaled up with their edges smoothed; the interface always
  // draws at the screen's resolution. Backends that draw nothing ignore it.
  virtual void SetRenderScale(float scale) {}
  virtual float renderScale() const { return 1.0f; }
  // Where a frame's time goes, for the benchmarks: with a probe set, the
  // backend waits for the device to finish after each pass and calls it with
  // the pass's name ("shadow", "sky", "opaque", ..., "ui", "blit"); the wait
  // stalls the pipeline, so a probed frame is slower than a plain one.
  // Null (the default) costs nothing.
  using PassProbe = std::function<void(const char* pass)>;
  virtual void SetPassProbe(PassProbe probe) {}
  const BackendStats& stats() const { return stats_; }

 protected:
  BackendStats stats_;
};

// Counts what would be drawn: one call per batch, as the GL backend issues them.
class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  void BeginFrame(int width, int height, bool clear = true) override;
  void DrawView(const FrameView& view) override;
  void Draw2D(const Batch2D& batch) override;
  void EndFrame() override {}
};

}  // namespace kf
