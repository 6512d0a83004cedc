#include "platform/ui/UiModule.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/time/Time.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/DevPanels.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiRenderer.h"

namespace kf {

namespace {
RenderModule* Renderer() { return RenderModule::Get(); }

// World-space canvases stand where the main camera sees their object.
bool ProjectWithMainCamera(const glm::vec3& world, glm::vec2& screen, float& pixelsPerUnit) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  glm::vec3 p = cam->WorldToScreenPoint(world);
  if (p.z <= cam->nearClipPlane) return false;  // behind the camera
  screen = {p.x, p.y};
  pixelsPerUnit = cam->PixelsPerUnitAt(p.z);
  return true;
}
// Typed text reaches the game only through SDL's text events; the window
// module polls the queue, so the interface watches it as events arrive.
int WatchText(void*, SDL_Event* e) {
  if (e->type == SDL_TEXTINPUT) {
    InputEvent ie;
    ie.type = InputEvent::Type::Text;
    ie.key = e->text.text;
    Input::Push(ie);
  }
  return 1;
}
bool g_watching = false;

UiModule* g_ui = nullptr;
const bool kRegistered = ModuleRegistry::Register("ui", [] { return std::make_unique<UiModule>(); });
}  // namespace

UiModule::UiModule() = default;
UiModule::~UiModule() {
  if (g_ui == this) g_ui = nullptr;
}

UiModule* UiModule::Get() { return g_ui; }

bool UiModule::Init(ModuleHost&, const EngineOptions& options) {
  g_ui = this;
  // SVGs rasterise at the size the screen shows them (canvases match 1080
  // lines of height): below 1080 lines a larger raster only costs atlas memory
  // and is scaled down without mipmaps, which is no sharper than drawing it 1:1.
  const float lines = static_cast<float>(Screen::height());
  Sprites::SetRasterScale(lines > 0 ? lines / 1080.0f : 1.0f);
  if (SDL_WasInit(SDL_INIT_VIDEO) && !g_watching) {
    SDL_AddEventWatch(WatchText, nullptr);
    g_watching = true;
    // No on-screen keyboard until a text field asks for one.
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
  }
  if (options.dev) {
    dev_ = std::make_unique<DevOverlay>();
    EventSystem::SetOverlayHitTest([this](glm::vec2 p) { return dev_ && dev_->Covers(p); });
    devPanel_ = DevPanels::Add("Interface", [this] {
      ImGui::Text("draw calls %zu, vertices %zu", list_.cmds.size(), list_.vertices.size());
      ImGui::Text("atlas pages %d, canvases %zu", UiAtlas::Get().pageCount(), Canvas::RootCanvasesInDrawOrder().size());
      glm::vec2 m = Input::mousePosition();
      Graphic* hit = EventSystem::Raycast(m);
      ImGui::Text("pointer %.0f, %.0f over %s", m.x, m.y, hit ? hit->transform().Path().c_str() : "(nothing)");
    });
  }
  if (!Canvas::worldProjector()) Canvas::SetWorldProjector(ProjectWithMainCamera);
  if (RenderModule* r = Renderer()) {
    overlayToken_ = r->AddOverlay([this](Batch2D& b) { DrawInto(b); }, 0);
    if (dev_)
      devToken_ = r->AddOverlay([this](Batch2D& b) { dev_->Draw(b, Time::unscaledDeltaTime()); }, 1000);
  }
  return true;
}

void UiModule::Shutdown() {
  if (RenderModule* r = Renderer()) {
    if (overlayToken_) r->RemoveOverlay(overlayToken_);
    if (devToken_) r->RemoveOverlay(devToken_);
  }
  overlayToken_ = devToken_ = 0;
  if (g_watching) {
    SDL_DelEventWatch(WatchText, nullptr);
    g_watching = false;
  }
  if (dev_) EventSystem::SetOverlayHitTest(nullptr);
  if (devPanel_) DevPanels::Remove(devPanel_);
  devPanel_ = 0;
  dev_.reset();
  EventSystem::Reset();
  if (g_ui == this) g_ui = nullptr;
}

void UiModule::BeginFrame() {
  drewThisFrame_ = false;
  // Pictures no screen has drawn for a while give their pages back.
  UiAtlas::Get().BeginFrame();
  UiRenderer::DropReleasedPages();
  if (dev_ && Input::GetKeyDown("F1")) dev_->Toggle();
  EventSystem::Process();
}

void UiModule::DrawInto(Batch2D& batch) {
  list_.Clear();
  UiRenderer::BuildAll(list_);
  UiRenderer::Emit(list_, batch);
  drewThisFrame_ = true;
}

void UiModule::Render() {
  // Without a render module the geometry is still built, so headless runs
  // measure the same work.
  if (!drewThisFrame_ && !Renderer()) {
    list_.Clear();
    UiRenderer::BuildAll(list_);
  }
}

void UiModule::OnSceneUnloading(Scene&) { EventSystem::Reset(); }

void ResetUiCaches() {
  EventSystem::Reset();
  UiRenderer::Reset();
  Fonts::Reset();
  Sprites::Reset();
  UiAtlas::Get().Clear();
}

}  // namespace kf
