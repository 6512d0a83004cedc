#pragma once
// The interface engine module: routes pointer and touch events to widgets
// right after input is sampled (frame step 1), and draws every canvas through
// the render module's overlay hook (step 6), with the developer overlay on top
// in --dev runs (F1 shows and hides it).
#include <memory>

#include "platform/scene/EngineModule.h"
#include "platform/ui/UiMesh.h"

namespace kf {

class Batch2D;
class DevOverlay;

class UiModule final : public EngineModule {
 public:
  UiModule();
  ~UiModule() override;
  static UiModule* Get();

  const char* Name() const override { return "ui"; }
  // After the render module, so its overlay hook exists when this starts.
  int Order() const override { return 950; }
  bool Init(ModuleHost& host, const EngineOptions& options) override;
  void Shutdown() override;
  void BeginFrame() override;
  void Render() override;
  void OnSceneUnloading(Scene&) override;

  // The interface geometry of the last frame (its commands are the draw calls).
  const UiDrawList& lastDrawList() const { return list_; }
  DevOverlay* devOverlay() const { return dev_.get(); }
  // Builds this frame's interface into a batch (the overlay hook calls it).
  void DrawInto(Batch2D& batch);

 private:
  UiDrawList list_;
  std::unique_ptr<DevOverlay> dev_;
  int overlayToken_ = 0, devToken_ = 0, devPanel_ = 0;
  bool drewThisFrame_ = false;
};

// Clears every interface cache (atlas, sprites, fonts, page textures, pointer
// state): tests that start over, and nothing else.
void ResetUiCaches();

}  // namespace kf
