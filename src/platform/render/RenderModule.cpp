/*
 * Runs the drawing of each frame and owns the backend that carries it out. Init picks the backend;
 * Render then settles the size and scale, and walks cameras and overlays in one merged order,
 * giving the backend a built view per camera and a 2D batch for the overlays in between. Without a
 * backend, Render returns at once and the pixel readers report false. Shutdown writes a requested
 * screenshot before it lets the backend go.
 */
#include "platform/render/RenderModule.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/assets/StateSnapshot.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/GlBackend.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/WindowModule.h"

namespace kf {
namespace {
RenderModule* g_render = nullptr;
const bool kRegistered = ModuleRegistry::Register("render", [] { return std::make_unique<RenderModule>(); });
}  // namespace

RenderModule::RenderModule() { g_render = this; }
RenderModule::~RenderModule() {
  // The snapshot callback captures this object, so it must be gone before the object is. Shutdown
  // zeroes the token, which leaves work here only if Shutdown did not run.
  if (snapshotToken_) StateSnapshot::Unregister(snapshotToken_);
  // Clears the pointer only if it still names this module, as one constructed later may have
  // replaced it.
  if (g_render == this) g_render = nullptr;
}

double RenderModule::meanFps() const {
  if (frames_ < 2 || lastFrameAt_ <= firstFrameAt_) return 0;
  // N frames span N - 1 intervals: 61 frames over one second make 60 per second.
  return static_cast<double>(frames_ - 1) / (lastFrameAt_ - firstFrameAt_);
}

float RenderModule::renderScale() const { return scaler_.scale(); }

void RenderModule::SetRenderScaleRange(float minScale, float maxScale) {
  scaler_.SetRange(minScale, maxScale);
  fixedScale_ = minScale >= maxScale;
  if (fixedScale_) adaptive_ = false;
}
RenderModule* RenderModule::Get() { return g_render; }
bool RenderModule::gpu() const { return backend_ && backend_->gpu(); }

bool RenderModule::Init(ModuleHost& host, const EngineOptions& options) {
  screenshotPath_ = options.screenshotPath;
  // Set before the environment is read, because a fixed scale turns adaptive_ off again.
  adaptive_ = host.realClock();
  if (const char* fixed = std::getenv("KF_RENDER_SCALE")) {
    const float f = std::strtof(fixed, nullptr);
    // strtof returns 0 for text that is not a number, so such a value is ignored.
    if (f > 0) SetRenderScaleRange(f, f);
  }
  snapshotToken_ = StateSnapshot::Register("render", [this](Json& out) {
    out = Json::object();
    out["frames"] = frames_;
    out["fps"] = std::round(meanFps() * 10.0) / 10.0;
    out["drawCalls"] = stats_.drawCalls;
  });
  WindowModule* win = WindowModule::Get();
  if (win && win->hasGl()) {
    auto gl = std::make_unique<GlBackend>();
    std::string error;
    // Keeping the last frame costs a copy per frame: only when it will be read.
    const bool keep = !screenshotPath_.empty() || options.extra.count("keepFrames");
    // On failure backend_ stays null, while the snapshot callback is already registered; Shutdown
    // or the destructor takes it back.
    if (!gl->Init(keep, error)) {
      Log::Error("render: cannot start OpenGL drawing: ", error);
      return false;
    }
    backend_ = std::move(gl);
  } else {
    if (!screenshotPath_.empty())
      Log::Warning("render: no GL context, so no screenshot will be written to ", screenshotPath_);
    backend_ = std::make_unique<NullBackend>();
  }
  Log::Info("render: ", backend_->name(), " backend");
  return true;
}

void RenderModule::Shutdown() {
  // Comes before the early return so that it also happens when Init failed to make a backend.
  if (snapshotToken_) StateSnapshot::Unregister(snapshotToken_);
  snapshotToken_ = 0;
  if (!backend_) return;
  // Reading the frame back needs the backend, so this must precede the reset.
  if (!screenshotPath_.empty() && rendered_) SaveScreenshot(screenshotPath_);
  screenshotPath_.clear();
  backend_.reset();
}

int RenderModule::AddOverlay(Overlay draw, int order) {
  const int token = nextToken_++;
  overlays_.push_back({token, order, std::move(draw)});
  // Render walks the overlays with a single index and needs them sorted; the stable sort keeps
  // overlays of equal order in the order they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return token;
}

void RenderModule::RemoveOverlay(int token) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](auto& o) { return o.token == token; }),
                  overlays_.end());
}

void RenderModule::Render() {
  if (!backend_) return;
  WindowModule* win = WindowModule::Get();
  const int w = win && win->hasGl() && win->drawableWidth() > 0 ? win->drawableWidth() : std::max(1, Screen::width());
  const int h = win && win->hasGl() && win->drawableHeight() > 0 ? win->drawableHeight() : std::max(1, Screen::height());
  // Builder and view are kept between frames, one pair per thread, instead of being constructed
  // for each frame.
  static thread_local FrameBuilder builder;
  static thread_local FrameView view;
  if (w != scaledFor_ && !fixedScale_) {
    // The scene image stays under ~1920 pixels across, where a phone's screen
    // shows no more detail in a moving 3D view; the interface is drawn at full size.
    scaledFor_ = w;
    // A width of 2560 gives 0.75, rounded down to 0.7, so the scene is 1792 across. Rounding to
    // nearest could exceed the limit. From 3840 up the lower clamp holds the top of the range at
    // 0.5.
    scaler_.SetRange(RenderScaler::kFloor, std::floor(std::clamp(1920.0f / static_cast<float>(w), 0.5f, 1.0f) * 10.0f) / 10.0f);
  }
  const double now = Time::bound() ? Time::realtimeSinceStartup() : 0.0;
  // The first frame has no predecessor to measure from, so the scaler gets its first interval with
  // the second frame.
  if (frames_ == 0) firstFrameAt_ = now;
  else if (adaptive_) scaler_.Frame(now - lastFrameAt_);
  lastFrameAt_ = now;
  ++frames_;
  backend_->SetRenderScale(scaler_.scale());
  RenderStats s;
  cutAwayObjects_.clear();
  const std::vector<Camera*> cameras = Camera::AllCameras();
  // The first camera clears what it covers; a full-screen one covers all.
  bool covered = false;
  if (!cameras.empty()) {
    const Camera& c = *cameras.front();
    const glm::ivec4 r = c.PixelRect(w, h);
    // Relies on the enum's order: Skybox and SolidColor come first and fill the background, while
    // Depth and Nothing leave old colour behind. Without a camera covered stays false and the
    // backend clears the whole target.
    covered = c.clearFlags <= CameraClear::SolidColor && r.x == 0 && r.y == 0 && r.z == w && r.w == h;
  }
  backend_->BeginFrame(w, h, !covered);
  // Cameras and overlays in one sequence: a camera of depth d draws after the
  // overlays ordered below d (so a camera above the interface can show a 3D
  // model over it), and before those ordered d or more.
  batch_.Begin(w, h);
  // Changes made by a callback take effect in the next frame; an overlay removed during this one
  // can still be called.
  const auto overlays = overlays_;  // a callback may add or remove overlays
  std::size_t next = 0;
  // Hands over the 2D drawing gathered so far and starts afresh. It must run before each view so
  // that earlier overlays end up beneath it; an empty batch costs no draw.
  auto flush2D = [&] {
    if (batch_.empty()) return;
    backend_->Draw2D(batch_);
    batch_.Begin(w, h);
  };
  // With cameras at depths 0 and 1 and overlays at orders 0 and 10, the sequence is camera 0,
  // overlay 0, camera 1, overlay 10. This depends on the cameras arriving in rising depth, as the
  // overlay index never moves back.
  for (Camera* cam : cameras) {
    if (!cam->isActiveAndEnabled()) continue;
    while (next < overlays.size() && overlays[next].order < cam->depth) overlays[next++].draw(batch_);
    flush2D();
    builder.Build(*cam, w, h, view);
    backend_->DrawView(view);
    s.cameras++;
    s.renderers += builder.renderersSubmitted;
    s.particles += builder.particlesAdded;
    s.cutAway += static_cast<int>(builder.cutAway().size());
    // Stores names rather than pointers, so the list outlives the renderers.
    for (const Renderer* r : builder.cutAway()) cutAwayObjects_.push_back(r->gameObject().name);
  }
  while (next < overlays.size()) overlays[next++].draw(batch_);
  flush2D();
  backend_->EndFrame();
  const BackendStats& b = backend_->stats();
  s.drawCalls = b.drawCalls;
  s.drawCalls2D = b.drawCalls2D;
  s.triangles = b.triangles;
  s.instances = b.instances;
  s.texelsUploaded = b.texelsUploaded;
  // The figures are gathered in a local and published together, so an overlay asking for stats()
  // sees the previous frame complete.
  stats_ = s;
  rendered_ = true;
}

bool RenderModule::RenderToPixels(const Camera& camera, int width, int height, std::vector<std::uint8_t>& rgba) {
  if (!backend_ || !backend_->gpu() || width <= 0 || height <= 0) return false;
  // Uses its own builder and view, leaving the pair that Render keeps undisturbed.
  FrameBuilder builder;
  FrameView view;
  builder.Build(camera, width, height, view);
  return backend_->RenderToPixels(view, width, height, rgba);
}

bool RenderModule::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  return backend_ && rendered_ && backend_->ReadPixels(rgba, width, height);
}

bool RenderModule::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!ReadLastFrame(px, w, h)) {
    Log::Error("render: no frame to write to ", path);
    return false;
  }
  // The surface borrows the pixels without copying, so px must outlive it. Rows are tightly packed
  // at four bytes a pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    Log::Error("render: cannot write ", path, ": ", SDL_GetError());
    return false;
  }
  const int rc = IMG_SavePNG(s, path.c_str());
  // Freed before the result is checked, so success and failure both release the surface.
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("render: cannot write ", path, ": ", IMG_GetError());
    return false;
  }
  Log::Info("render: wrote ", w, "x", h, " screenshot ", path);
  return true;
}

}  // namespace kf
