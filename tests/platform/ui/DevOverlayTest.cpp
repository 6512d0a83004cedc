// The developer overlay: only with --dev, F1 shows it, and registered panels draw in it.
#include <imgui.h>

#include "UiTestKit.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/DevPanels.h"
#include "platform/ui/EventSystem.h"

namespace kf::test {
namespace {

class DevOverlayTest : public EngineTest {
 protected:
  void StartUi(bool dev) {
    EngineOptions o;
    o.dev = dev;
    engine->SetOptions(o);
    engine->AddModule(std::make_unique<UiModule>());
  }
  void Pointer(InputEvent::Type t, glm::vec2 p) {
    InputEvent e;
    e.type = t;
    e.position = p;
    Input::Push(e);
    Step();
  }
  void PressF1() {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = "F1";
    Input::Push(e);
    Step();
    e.type = InputEvent::Type::KeyUp;
    Input::Push(e);
    Step();
  }
};

TEST_F(DevOverlayTest, ExistsOnlyInDevelopmentRuns) {
  StartUi(false);
  EXPECT_EQ(UiModule::Get()->devOverlay(), nullptr);
}

TEST_F(DevOverlayTest, F1ShowsThePanelsAndDrawsThemIntoTheBatch) {
  StartUi(true);
  DevOverlay* dev = UiModule::Get()->devOverlay();
  ASSERT_TRUE(dev);
  int calls = 0;
  int token = DevPanels::Add("Level", [&] {
    ++calls;
    ImGui::Text("stage 3");
  });
  Batch2D batch;
  batch.Begin(1280, 720);
  dev->Draw(batch, 1.0f / 60);
  EXPECT_TRUE(batch.empty());  // closed: nothing drawn, no panel runs
  EXPECT_EQ(calls, 0);

  PressF1();
  EXPECT_TRUE(dev->visible());
  dev->Draw(batch, 1.0f / 60);  // ImGui measures a new auto-sized window for one frame
  batch.Begin(1280, 720);
  dev->Draw(batch, 1.0f / 60);
  EXPECT_EQ(calls, 2);
  ASSERT_FALSE(batch.empty());
  EXPECT_NE(batch.commands()[0].texture, nullptr);  // the ImGui font atlas
  for (auto& v : batch.vertices()) {  // inside the screen, y up
    EXPECT_GE(v.position.y, -1.0f);
    EXPECT_LE(v.position.y, 721.0f);
  }
  // Its window takes the pointer: the play area under it is "over the interface".
  EXPECT_TRUE(dev->Covers({20, 700}));
  EXPECT_FALSE(dev->Covers({1200, 20}));
  Pointer(InputEvent::Type::PointerDown, {20, 700});
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Pointer(InputEvent::Type::PointerUp, {20, 700});
  DevPanels::Remove(token);
  batch.Begin(1280, 720);
  dev->Draw(batch, 1.0f / 60);
  EXPECT_EQ(calls, 2);
  PressF1();
  EXPECT_FALSE(dev->visible());
}

}  // namespace
}  // namespace kf::test
