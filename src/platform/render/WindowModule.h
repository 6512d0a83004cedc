#pragma once
// The window: SDL video, the 1280x720 (or --window / --fullscreen) window with
// an OpenGL 3.3 core context (OpenGL ES 3.0 on phones, or when the desktop
// context cannot be made), GL functions loaded through SDL. Every frame it
// turns SDL events into Input events (positions with the origin at the
// bottom-left; the mouse is the first touch), keeps Screen at the drawable
// size, and at the end of the frame swaps buffers, pacing itself to about 60
// frames per second (swap intervals do not work everywhere).
//
// Headless runs get no window, except when a screenshot is asked for: then an
// offscreen GL context is made (SDL_VIDEODRIVER=offscreen needs no display).
#include <string>
#include <vector>

#include "platform/scene/EngineModule.h"

struct SDL_Window;

namespace kf {

class WindowModule final : public EngineModule {
 public:
  WindowModule();
  ~WindowModule() override;
  static WindowModule* Get();

  const char* Name() const override { return "window"; }
  int Order() const override { return -1000; }
  bool Init(ModuleHost& host, const EngineOptions& options) override;
  void Shutdown() override;
  void BeginFrame() override;
  void Present() override;
  void EndFrame() override;

  // A GL context is current.
  bool hasGl() const { return context_ != nullptr; }
  bool gles() const { return gles_; }
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  SDL_Window* window() const { return window_; }
  // Turns pacing off (benchmarks measure the raw frame).
  bool pace = true;

 private:
  void PumpEvents();
  int FingerSlot(long long id, bool down);
  void ReleaseFinger(long long id);
  static constexpr long long kNoFinger = -0x7fffffffffffffffLL;
  std::vector<long long> fingers_;  // slot -> SDL finger id
  void UpdateDrawableSize();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool ownsVideo_ = false;
  bool realClock_ = true;
  ModuleHost* host_ = nullptr;
  bool pumped_ = false;
  int drawW_ = 0, drawH_ = 0;
  double nextFrameAt_ = 0;
  bool shownFirst_ = false;
};

}  // namespace kf
