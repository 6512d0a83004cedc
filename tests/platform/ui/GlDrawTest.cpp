// The interface through the real OpenGL path on a small offscreen frame.
#include <SDL.h>

#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace kf::test {
namespace {

TEST(GlDrawTest, RadialFillOfAQuarterDrawsAQuarterOnScreen) {
  ResetUiCaches();
  {
    RenderEngine re(true, 100, 100);
    if (!re.ok || !re.render->gpu()) GTEST_SKIP() << "no offscreen OpenGL context here";
    ASSERT_TRUE(re.engine->AddModule(std::make_unique<UiModule>()));
    Camera* cam = re.AddCamera({0, 0, -10});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    GameObject* root = re.scene().CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->scaleWithScreenSize = false;
    GameObject* go = re.scene().CreateObject("Charge", &root->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {80, 80};  // 10..90 on both axes
    auto* img = go->AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.25f;  // from the bottom, clockwise: the lower-left quarter
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = re.Frame(&w, &h);
    ASSERT_EQ(w, 100);
    ASSERT_EQ(h, 100);
    auto lit = [&](int x0, int y0, int x1, int y1) {  // y up, like the screen
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += PixelAt(px, w, x, h - 1 - y).r > 128;
      return n;
    };
    // Edge pixels may round either way under the rasteriser's rules.
    EXPECT_NEAR(lit(10, 10, 50, 50), 1600, 80);
    EXPECT_EQ(lit(52, 0, 100, 100), 0);
    EXPECT_EQ(lit(0, 52, 100, 100), 0);
    EXPECT_NEAR(lit(0, 0, 100, 100), 1600, 80);
  }
  ResetUiCaches();
}

TEST(GlDrawTest, TypedTextFromTheWindowReachesInputOnce) {
  RenderEngine re(true, 64, 64);
  if (!re.ok || !re.window->hasGl()) GTEST_SKIP() << "no offscreen window here";
  ASSERT_TRUE(re.engine->AddModule(std::make_unique<UiModule>()));
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "Да!", sizeof(e.text.text));
  SDL_PushEvent(&e);
  re.engine->Step();
  std::string typed = Input::inputString();
  re.engine->Step();
  typed += Input::inputString();
  EXPECT_EQ(typed, "Да!");
}

}  // namespace
}  // namespace kf::test
