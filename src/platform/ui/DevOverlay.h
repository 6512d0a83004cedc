#pragma once
// The developer overlay: a Dear ImGui window with the frame time, the time
// scale (editable), the number of live objects, and the registered developer
// panels (DevPanels). Only for developers, never for players: it exists with
// --dev and opens and closes with F1.
//
// ImGui is fed from the engine's Input (so scripted runs can drive it) and its
// draw data goes into the render module's 2D batch like the interface does,
// so it works with either render backend and needs no GL of its own.
#include <array>
#include <memory>

#include <glm/glm.hpp>

namespace kf {

class Batch2D;
class Texture;

class DevOverlay {
 public:
  DevOverlay();
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  void Toggle() { visible_ = !visible_; }
  // Builds one ImGui frame and appends its geometry to the batch.
  void Draw(Batch2D& batch, float unscaledDelta);
  // Frame time averaged over the last 60 frames (seconds).
  float averageFrameTime() const { return avgFrame_; }
  // Whether a screen point (bottom-left origin) lies on the overlay's window.
  bool Covers(glm::vec2 screen) const;

 private:
  void FeedInput(float dt, int w, int h);
  void Window();
  bool visible_ = false;
  float avgFrame_ = 0;
  std::array<float, 60> frames_{};
  int frameIndex_ = 0, frameCount_ = 0;
  glm::vec2 windowMin_{0}, windowMax_{0};  // screen pixels, y up
  int screenH_ = 0;
  std::shared_ptr<Texture> fontTexture_;
  void* context_ = nullptr;
};

}  // namespace kf
