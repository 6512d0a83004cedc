// The interface through the real OpenGL path on a small offscreen frame.
#include <SDL.h>

#include "SoftRaster.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiModule.h"

namespace kf::test {
namespace {

// A camera clearing to black and a canvas in screen pixels over it: what the
// pictures below are drawn on.
GameObject* OnBlack(RenderEngine& re) {
  Camera* cam = re.AddCamera({0, 0, -10});
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = {0, 0, 0, 1};
  GameObject* root = re.scene().CreateObject("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->scaleWithScreenSize = false;
  return root;
}

TEST(GlDrawTest, RadialFillOfAQuarterDrawsAQuarterOnScreen) {
  ResetUiCaches();
  {
    RenderEngine re(true, 100, 100);
    if (!re.ok || !re.render->gpu()) GTEST_SKIP() << "no offscreen OpenGL context here";
    ASSERT_TRUE(re.engine->AddModule(std::make_unique<UiModule>()));
    GameObject* root = OnBlack(re);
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

// An image added to a page already on the GPU goes up as its own rectangle,
// lands where its region says, and leaves what was drawn before intact.
TEST(GlDrawTest, ImageAddedToAnUploadedPageUploadsOnlyItsRectangle) {
  ResetUiCaches();
  {
    RenderEngine re(true, 100, 100);
    if (!re.ok || !re.render->gpu()) GTEST_SKIP() << "no offscreen OpenGL context here";
    ASSERT_TRUE(re.engine->AddModule(std::make_unique<UiModule>()));
    GameObject* root = OnBlack(re);
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) { return SolidRgba(16, 16, r, g, b); };
    auto place = [&](const char* name, SpriteRef sprite, glm::vec2 at) {
      GameObject* go = re.scene().CreateObject(name, &root->transform());
      auto* rt = go->AddComponent<RectTransform>();
      rt->anchoredPosition = at;
      rt->sizeDelta = {30, 30};
      go->AddComponent<Image>()->sprite = sprite;
    };
    place("Red", Sprites::FromPixels("red", 16, 16, solid(255, 0, 0).data()), {-25, 0});
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = re.Frame(&w, &h);
    ASSERT_EQ(w, 100);
    const int firstUpload = re.render->stats().texelsUploaded;
    EXPECT_GE(firstUpload, UiAtlas::kPageSize * UiAtlas::kPageSize);  // the new page goes up whole
    px = re.Frame(&w, &h);
    EXPECT_EQ(re.render->stats().texelsUploaded, 0);  // nothing changed
    // The GPU holds the page: its CPU copy is gone, so the green image below
    // reaches the page as a patch of its own pixels.
    const int redPage = Sprites::Load("red")->region.page;
    EXPECT_TRUE(UiAtlas::Get().page(redPage).dropped);
    EXPECT_TRUE(UiAtlas::Get().page(redPage).rgba.empty());
    place("Green", Sprites::FromPixels("green", 16, 16, solid(0, 255, 0).data()), {25, 0});
    px = re.Frame(&w, &h);
    EXPECT_GT(re.render->stats().texelsUploaded, 0);
    EXPECT_LE(re.render->stats().texelsUploaded, 32 * 32);
    const auto red = PixelAt(px, w, 25, 50), green = PixelAt(px, w, 75, 50);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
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
