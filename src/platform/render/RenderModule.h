#pragma once
// The render engine module: at the engine's Render step it draws every loaded
// scene's enabled renderers through each enabled camera (by depth; the main
// camera is the one tagged "MainCamera", else the first), and runs the overlay
// callbacks (the interface, the developer overlay) in order over the 3D image,
// each adding to a 2D batch. Cameras and overlays interleave: a camera of depth
// d draws after the overlays ordered below d, so a camera with depth 1 and a
// depth-only clear shows a 3D model over the interface (order 0).
//
// The backend is OpenGL when the window module made a GL context, otherwise the
// null backend, which draws nothing but counts what would be drawn, so headless
// tests and benchmarks see the same frame statistics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Batch2D.h"
#include "platform/render/RenderScaler.h"
#include "platform/scene/EngineModule.h"

namespace kf {

class Camera;
class RenderBackend;

struct RenderStats {
  int drawCalls = 0;      // every draw the backend issues (3D, sky and 2D)
  int drawCalls2D = 0;
  int triangles = 0;
  int instances = 0;      // mesh instances drawn
  int texelsUploaded = 0; // texture pixels sent to the GPU
  int renderers = 0;      // renderers that submitted something
  int particles = 0;
  int cameras = 0;
  int cutAway = 0;        // renderers opened around the cut-away focus (see Cutaway.h)
};

class RenderModule final : public EngineModule {
 public:
  RenderModule();
  ~RenderModule() override;
  // The running render module, or null.
  static RenderModule* Get();

  const char* Name() const override { return "render"; }
  int Order() const override { return 900; }
  bool Init(ModuleHost& host, const EngineOptions& options) override;
  void Shutdown() override;
  void Render() override;

  using Overlay = std::function<void(Batch2D&)>;
  // Lower `order` draws first (further back). Returns a token for RemoveOverlay.
  int AddOverlay(Overlay draw, int order = 0);
  void RemoveOverlay(int token);

  const RenderStats& stats() const { return stats_; }
  // Names of the objects whose level geometry the last frame cut open around
  // the cut-away focus, in drawing order (empty while the focus is in the open).
  const std::vector<std::string>& cutAwayObjects() const { return cutAwayObjects_; }
  // Frames drawn since start and their mean rate (frames per second of the
  // engine's real-time clock, which headless runs step at exactly 60).
  long long framesDrawn() const { return frames_; }
  double meanFps() const;
  // The 3D view's render scale (see RenderBackend::SetRenderScale). On the
  // real clock it follows the frame rate between the range's ends; on the
  // manual clock, and when fixed (KF_RENDER_SCALE=0.75, or this call with
  // min == max), it stays.
  float renderScale() const;
  void SetRenderScaleRange(float minScale, float maxScale);
  RenderBackend& backend() { return *backend_; }
  bool gpu() const;  // true with the OpenGL backend

  // The last rendered frame as RGBA8, rows top to bottom. False when headless.
  bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
  bool SaveScreenshot(const std::string& path);

  // Draws what `camera` sees (the renderers its culling mask takes, whether or
  // not the camera itself is enabled) into an offscreen image of width x height
  // on a transparent background, and reads it back as RGBA8 rows top to bottom:
  // pictures the game makes of its own models (the skin portraits). The screen's
  // frame is not touched. False with the null backend (headless runs).
  bool RenderToPixels(const Camera& camera, int width, int height, std::vector<std::uint8_t>& rgba);

 private:
  struct OverlayEntry {
    int token;
    int order;
    Overlay draw;
  };
  std::unique_ptr<RenderBackend> backend_;
  std::vector<OverlayEntry> overlays_;
  int nextToken_ = 1;
  Batch2D batch_;
  RenderStats stats_;
  std::vector<std::string> cutAwayObjects_;
  std::string screenshotPath_;
  bool rendered_ = false;
  long long frames_ = 0;
  double firstFrameAt_ = 0, lastFrameAt_ = 0;
  RenderScaler scaler_;
  bool adaptive_ = false;
  bool fixedScale_ = false;
  int scaledFor_ = 0;
  int snapshotToken_ = 0;
};

}  // namespace kf
