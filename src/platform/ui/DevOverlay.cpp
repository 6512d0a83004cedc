/*
 * Runs a private ImGui context and turns its output into triangles for the 2D batch. Draw is the
 * frame's path: it updates the rolling frame time, feeds input, builds the window, then copies
 * ImGui's draw lists into the batch. ImGui counts y from the top while the engine counts from the
 * bottom, so positions are flipped on the way in and out. The window rectangle left by the last
 * Draw is what Covers tests against.
 */
#include "platform/ui/DevOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneSet.h"
#include "platform/time/Time.h"
#include "platform/ui/DevPanels.h"

namespace kf {

namespace {
// Key names as Input reports them, in ImGuiKey_ order.
const char* const kKeyNames[ImGuiKey_COUNT] = {"Tab", "Left", "Right", "Up", "Down", "PageUp", "PageDown",
                                               "Home", "End", "Insert", "Delete", "Backspace", "Space", "Return",
                                               "Escape", "Keypad Enter", "A", "C", "V", "X", "Y", "Z"};
}  // namespace

DevOverlay::DevOverlay() {
  IMGUI_CHECKVERSION();
  // An ImGui context that was already current is put back at the end, so creating the overlay does
  // not take it over.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* ctx = ImGui::CreateContext();
  context_ = ctx;
  ImGui::SetCurrentContext(ctx);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // never writes files into the working folder
  io.LogFilename = nullptr;
  // The identity map makes a key's ImGuiKey_ value its index in KeysDown too, which lets FeedInput
  // fill both from one loop over kKeyNames.
  for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
  ImGui::StyleColorsDark();
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  io.Fonts->AddFontDefault();
  io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  fontTexture_ = Texture::FromPixels("(imgui font)", w, h, px);
  // ImGui carries the texture as a raw pointer that Draw casts back, so fontTexture_ has to keep
  // it alive as long as the context is drawn.
  io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_.get()));
  ImGui::SetCurrentContext(previous ? previous : ctx);
}

DevOverlay::~DevOverlay() { ImGui::DestroyContext(static_cast<ImGuiContext*>(context_)); }

bool DevOverlay::Covers(glm::vec2 p) const {
  // The width test rejects the zero rectangle of a window not drawn yet, which would otherwise
  // contain the point (0, 0).
  return visible_ && p.x >= windowMin_.x && p.y >= windowMin_.y && p.x <= windowMax_.x && p.y <= windowMax_.y &&
         windowMax_.x > windowMin_.x;
}

void DevOverlay::FeedInput(float dt, int w, int h) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  // ImGui needs a positive time step, so a zero delta is passed as 1/60 s.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  glm::vec2 m = Input::mousePosition();
  io.MousePos = ImVec2(m.x, static_cast<float>(h) - m.y);  // ImGui counts y from the top
  // The press edge is included so that a button pressed and released within one frame still
  // reaches ImGui as down.
  io.MouseDown[0] = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
  for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeysDown[k] = Input::GetKey(kKeyNames[k]) || Input::GetKeyDown(kKeyNames[k]);
  io.KeyCtrl = Input::GetKey("Left Ctrl") || Input::GetKey("Right Ctrl");
  io.KeyShift = Input::GetKey("Left Shift") || Input::GetKey("Right Shift");
  if (!Input::inputString().empty()) io.AddInputCharactersUTF8(Input::inputString().c_str());
}

void DevOverlay::Window() {
  // With no ini file to restore from, these apply once per run and the window can then be moved.
  // The height of 0 asks ImGui to fit the content.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(340, 0), ImGuiCond_FirstUseEver);
  ImGui::Begin("Developer (F1)");
  ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  ImGui::Text("frame %.2f ms  (%.0f fps)", avgFrame_ * 1000.0f, avgFrame_ > 0 ? 1.0f / avgFrame_ : 0.0f);
  float scale = Time::timeScale();
  if (ImGui::SliderFloat("time scale", &scale, 0.0f, 2.0f, "%.2f")) Time::SetTimeScale(scale);
  std::size_t objects = 0;
  if (SceneSet* set = SceneSet::Current())
    for (Scene* s : set->loaded()) objects += s->objects().size();
  ImGui::Text("objects %zu", objects);
  ImGui::Text("frame %lld", static_cast<long long>(Time::frameCount()));
  // A panel may add or remove panels: walk a copy.
  std::vector<DevPanels::Panel> panels = DevPanels::All();
  for (auto& p : panels) {
    // The token keeps widget ids apart when two panels share a name or labels.
    ImGui::PushID(p.token);
    if (ImGui::CollapsingHeader(p.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && p.draw) p.draw();
    ImGui::PopID();
  }
  size = ImGui::GetWindowSize();
  ImGui::End();
  const float h = static_cast<float>(screenH_);
  // On a 1080-pixel screen, a window at y 10 with height 200 spans 870 to 1070 counted from the
  // bottom.
  windowMin_ = {pos.x, h - (pos.y + size.y)};
  windowMax_ = {pos.x + size.x, h - pos.y};
}

void DevOverlay::Draw(Batch2D& batch, float dt) {
  // A rolling mean, so the number can be read while it changes every frame.
  frames_[frameIndex_] = dt;
  frameIndex_ = (frameIndex_ + 1) % static_cast<int>(frames_.size());
  // The count grows to the array's size and stays there, so early averages divide by the frames
  // really stored.
  frameCount_ = std::min(frameCount_ + 1, static_cast<int>(frames_.size()));
  float sum = 0;
  for (int i = 0; i < frameCount_; ++i) sum += frames_[i];
  avgFrame_ = sum / static_cast<float>(frameCount_);
  if (!visible_) {
    // An empty rectangle stops a hidden overlay from claiming the pointer. The average above still
    // runs while hidden.
    windowMin_ = windowMax_ = glm::vec2(0);
    return;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  const int w = batch.screenWidth() > 0 ? batch.screenWidth() : Screen::width();
  const int h = batch.screenHeight() > 0 ? batch.screenHeight() : Screen::height();
  screenH_ = h;
  // ImGui reads its input state in NewFrame, so feeding comes first.
  FeedInput(dt, w, h);
  ImGui::NewFrame();
  Window();
  ImGui::Render();
  ImDrawData* dd = ImGui::GetDrawData();
  std::vector<Vertex2D> verts;
  for (int l = 0; dd && l < dd->CmdListsCount; ++l) {
    const ImDrawList* list = dd->CmdLists[l];
    verts.resize(list->VtxBuffer.Size);
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list->VtxBuffer[i];
      verts[i] = Vertex2D{{v.pos.x, static_cast<float>(h) - v.pos.y}, {v.uv.x, v.uv.y}, v.col};
    }
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      int x0 = static_cast<int>(cmd.ClipRect.x), x1 = static_cast<int>(cmd.ClipRect.z);
      int y0 = static_cast<int>(cmd.ClipRect.y), y1 = static_cast<int>(cmd.ClipRect.w);
      // The scissor's origin is its bottom edge: a clip from y 10 to 210 on a 1080-pixel screen
      // starts at 870 and is 200 high.
      batch.SetScissor(ScissorRect{x0, h - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)});
      batch.SetTexture(static_cast<const Texture*>(cmd.GetTexID()));
      batch.SetBlend(Blend2D::Alpha);
      // A command's indices count from its own VtxOffset, so the vertex pointer is moved by the
      // same amount.
      batch.Triangles(verts.data() + cmd.VtxOffset, static_cast<int>(verts.size() - cmd.VtxOffset),
                      &list->IdxBuffer[cmd.IdxOffset], static_cast<int>(cmd.ElemCount));
    }
  }
  batch.ClearScissor();
  ImGui::SetCurrentContext(previous && previous != context_ ? previous : static_cast<ImGuiContext*>(context_));
}

}  // namespace kf
