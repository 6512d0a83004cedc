// The demo screen (assets/scenes/UiDemo.json) loads as data and fits both a
// 16:9 and a 20:9 phone. With KF_UI_PREVIEW=DIR it also writes CPU-rendered
// previews, for looking at the layout without a GPU.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "SoftRaster.h"
#include "UiTestKit.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRenderer.h"

namespace kf::test {
namespace {

// Runs the demo scene through the engine, then repeats the same checks at two screen sizes:
// resize, step a frame, measure the panel's rectangles, tap Play and count the draw commands. The
// same loaded scene serves both sizes, so whatever one pass adds to it must be removed before the
// next. Previews reuse the draw list that was just counted.
class DemoScreenTest : public UiTest {};

void SavePreview(const SoftImage& img, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      // SoftImage has its bottom row first and a PNG its top row, so at height 720 output row 0
      // reads source row 719.
      const glm::vec4& c = img.px[(img.h - 1 - y) * img.w + x];
      // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // Clamping comes first, since converting a float outside the byte's range is undefined.
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(glm::clamp(c[k], 0.0f, 1.0f) * 255);
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

TEST_F(DemoScreenTest, LoadsWithoutErrorsAndFitsEveryScreen) {
  ASSERT_TRUE(engine->scenes().LoadBuildList());
  LogCapture log;  // only what loading and running this screen reports
  ASSERT_TRUE(engine->scenes().LoadSceneNow("UiDemo"));
  Step();
  EXPECT_EQ(log.Errors(), "");
  Scene& s = scene();
  GameObject* panel = s.Find("UiDemo/Panel");
  ASSERT_TRUE(panel);
  auto* play = s.Find("UiDemo/Panel/Play")->GetComponent<Button>();
  auto* sound = s.Find("UiDemo/Panel/Sound")->GetComponent<Toggle>();
  auto* volume = s.Find("UiDemo/Panel/Volume")->GetComponent<Slider>();
  ASSERT_TRUE(play && sound && volume);
  // These references are authored in the scene data, so a null here means they did not resolve on
  // load.
  EXPECT_TRUE(sound->graphic);
  EXPECT_TRUE(volume->fillRect);
  EXPECT_EQ(s.Find("UiDemo/Panel/Russian")->GetComponent<Text>()->text, "Заряди прыжок и бей!");

  const char* preview = std::getenv("KF_UI_PREVIEW");
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(size.x, size.y);
    Step();
    // Every widget of the panel lies inside the screen.
    for (RectTransform* rt : panel->GetComponentsInChildren<RectTransform>()) {
      glm::vec2 c[4];
      rt->GetScreenCorners(c);
      for (auto& p : c) {
        // Half a pixel of slack absorbs rounding: at 1280 wide, x may run from -0.5 to 1280.5.
        EXPECT_GE(p.x, -0.5f) << rt->gameObject().name;
        EXPECT_LE(p.x, size.x + 0.5f) << rt->gameObject().name;
        EXPECT_GE(p.y, -0.5f) << rt->gameObject().name;
        EXPECT_LE(p.y, size.y + 0.5f) << rt->gameObject().name;
      }
    }
    int clicks = 0;
    EventToken tok = play->onClick.Add([&] { ++clicks; });
    Tap(play->gameObject().GetComponent<RectTransform>()->screenCenter());
    EXPECT_EQ(clicks, 1);
    // The listener holds a reference to this pass's counter, so left in place it would write to a
    // dead variable on the next tap.
    play->onClick.Remove(tok);
    UiDrawList list;
    UiRenderer::BuildAll(list);
    EXPECT_LE(list.cmds.size(), 2u);
    if (preview) {
      SoftImage img(size.x, size.y);
      Rasterise(list, img);
      SavePreview(img, std::string(preview) + "/uidemo-soft-" + std::to_string(size.x) + ".png");
    }
  }
}

}  // namespace
}  // namespace kf::test
