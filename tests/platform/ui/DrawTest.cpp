// What the interface draws: fills, slices, batching into few draw calls, and
// world-space canvases following their object.
#include "SoftRaster.h"
#include "UiTestKit.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace kf::test {
namespace {

class DrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetSize(100, 100);
    canvas = MakeCanvas();
    canvas->scaleWithScreenSize = false;  // one canvas unit per pixel
  }
  SoftImage Render() {
    UiDrawList list;
    UiRenderer::BuildAll(list);
    SoftImage img(100, 100);
    Rasterise(list, img);
    return img;
  }
  // Lit pixels in [x0,x1) x [y0,y1).
  static int Lit(SoftImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += img.at(x, y).r > 0.5f;
    return n;
  }
  Image* FilledImage(FillMethod m, float amount, int origin = 0) {
    Image* img = MakeRect(canvas, "Fill", {0.5f, 0.5f}, {0, 0}, {80, 80})->gameObject().AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = m;
    img->fillOrigin = origin;
    img->fillAmount = amount;
    return img;  // covers 10..90 on both axes
  }
  Canvas* canvas = nullptr;
};

TEST_F(DrawTest, RadialFillOfAQuarterDrawsAQuarter) {
  FilledImage(FillMethod::Radial360, 0.25f);  // from the bottom, clockwise: the lower-left quarter
  SoftImage img = Render();
  EXPECT_EQ(Lit(img, 10, 10, 50, 50), 1600);
  EXPECT_EQ(Lit(img, 50, 10, 90, 50), 0);
  EXPECT_EQ(Lit(img, 10, 50, 90, 90), 0);
  EXPECT_EQ(Lit(img, 0, 0, 100, 100), 1600);
}

TEST_F(DrawTest, FillAmountsCoverTheirShare) {
  struct Case {
    FillMethod method;
    float amount;
    int origin;
    int x0, y0, x1, y1;  // the region that must be fully lit; nothing else is
  } cases[] = {
      {FillMethod::Horizontal, 0.5f, 0, 10, 10, 50, 90},
      {FillMethod::Horizontal, 0.25f, 1, 70, 10, 90, 90},
      {FillMethod::Vertical, 0.75f, 0, 10, 10, 90, 70},
      {FillMethod::Radial360, 0.5f, 2, 50, 10, 90, 90},  // from the top, clockwise: the right half
      {FillMethod::Radial360, 1.0f, 0, 10, 10, 90, 90},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.method)) + " " + std::to_string(c.amount));
    Image* img = FilledImage(c.method, c.amount, c.origin);
    SoftImage px = Render();
    int area = (c.x1 - c.x0) * (c.y1 - c.y0);
    EXPECT_EQ(Lit(px, c.x0, c.y0, c.x1, c.y1), area);
    EXPECT_EQ(Lit(px, 0, 0, 100, 100), area);
    scene().DestroyImmediate(&img->gameObject());
  }
  // Counter-clockwise eighth from the bottom: a triangle right of the bottom centre.
  Image* eighth = FilledImage(FillMethod::Radial360, 0.125f);
  eighth->fillClockwise = false;
  SoftImage px = Render();
  EXPECT_NEAR(Lit(px, 50, 10, 90, 50), 800, 40);
  EXPECT_EQ(Lit(px, 10, 10, 50, 90), 0);
}

TEST_F(DrawTest, SlicedImageKeepsItsBordersAndFillsTheMiddle) {
  // An 8x8 sprite: a 2 px red frame around green.
  std::vector<std::uint8_t> px(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool frame = x < 2 || y < 2 || x > 5 || y > 5;
      std::uint8_t* p = &px[(y * 8 + x) * 4];
      p[0] = frame ? 255 : 0, p[1] = frame ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  SpriteRef sprite = Sprites::FromPixels("frame", 8, 8, px.data());
  const_cast<Sprite*>(sprite.get())->border = {2, 2, 2, 2};
  Image* img = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {80, 40})->gameObject().AddComponent<Image>();
  img->sprite = sprite;
  img->type = ImageType::Sliced;
  SoftImage out = Render();  // 10..90 x 30..70
  EXPECT_GT(out.at(11, 50).r, 0.9f);  // left border stays 2 px wide
  EXPECT_GT(out.at(13, 50).g, 0.9f);  // the middle stretches
  EXPECT_GT(out.at(50, 31).r, 0.9f);
  EXPECT_GT(out.at(50, 33).g, 0.9f);
  EXPECT_GT(out.at(88, 68).r, 0.9f);
}

TEST_F(DrawTest, MaskClipsDrawingAndTaps) {
  RectTransform* view = MakeRect(canvas, "Viewport", {0.5f, 0.5f}, {0, 0}, {40, 40});  // 30..70
  view->gameObject().AddComponent<RectMask2D>();
  Image* content = MakeRect(view, "Content", {0.5f, 0.5f}, {20, 0}, {80, 80})->gameObject().AddComponent<Image>();
  SoftImage px = Render();
  EXPECT_EQ(Lit(px, 0, 0, 100, 100), 40 * 40);
  EXPECT_EQ(Lit(px, 30, 30, 70, 70), 40 * 40);
  EXPECT_EQ(EventSystem::Raycast({50, 50}), content);
  EXPECT_EQ(EventSystem::Raycast({80, 50}), nullptr);  // drawn off the mask: not tappable either
}

TEST_F(DrawTest, ShadowDrawsAnOffsetCopyUnderTheGraphic) {
  Image* img = MakeRect(canvas, "Slot", {0.5f, 0.5f}, {0, 0}, {20, 20})->gameObject().AddComponent<Image>();  // 40..60
  img->color = {0, 0, 1, 1};
  auto* fx = img->gameObject().AddComponent<Shadow>();
  fx->effectColor = {1, 0, 0, 1};
  fx->effectDistance = {10, -10};
  SoftImage px = Render();
  EXPECT_GT(px.at(55, 35).r, 0.9f);  // the shadow, down and right
  EXPECT_GT(px.at(45, 45).b, 0.9f);  // the image stays on top
  EXPECT_LT(px.at(45, 45).r, 0.1f);
  fx->SetEnabled(false);
  px = Render();
  EXPECT_LT(px.at(55, 35).r, 0.1f);
}

TEST_F(DrawTest, ImagesAndTextsOfOneAtlasDrawInOneCall) {
  Screen::SetSize(1280, 720);
  canvas->scaleWithScreenSize = true;
  SpriteRef icon = Sprites::FromPixels("icon", 2, 2, std::vector<std::uint8_t>(16, 200).data());
  for (int i = 0; i < 20; ++i) {
    auto* rt = MakeRect(canvas, "Cell", {0, 0}, {100.0f + 90 * i, 500}, {80, 80});
    rt->gameObject().AddComponent<Image>()->sprite = icon;
    Text* t = MakeRect(&rt->transform(), "Count", {0.5f, 0.5f}, {0, 0}, {80, 40})->gameObject().AddComponent<Text>();
    t->text = std::to_string(i * 37) + " Ж";
  }
  UiDrawList list;
  UiRenderer::BuildAll(list);
  EXPECT_EQ(list.cmds.size(), 1u);
  EXPECT_GT(list.vertices.size(), 20u * 6u);
}

TEST_F(DrawTest, WorldCanvasFollowsItsObjectOnScreen) {
  Screen::SetSize(1280, 720);
  // A camera stand-in: one world unit is 10 px, the origin in the screen centre.
  Canvas::SetWorldProjector([](const glm::vec3& w, glm::vec2& s, float& ppu) {
    if (w.z < 0) return false;  // behind the camera
    s = glm::vec2(640 + w.x * 10, 360 + w.y * 10);
    ppu = 10;
    return true;
  });
  Canvas* world = MakeCanvas("Hearts");
  world->renderMode = RenderMode::WorldSpace;
  world->rectTransform()->sizeDelta = {100, 100};  // one world unit
  Image* heart = MakeRect(world, "Heart", {0.5f, 0.5f}, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
  heart->raycastTarget = false;
  world->transform().SetPosition({5, 2, 0});
  glm::vec2 c[4];
  heart->rectTransform()->GetScreenCorners(c);
  EXPECT_NEAR(c[0].x, 685, 0.01f);
  EXPECT_NEAR(c[2].y, 385, 0.01f);
  world->transform().SetPosition({0, 0, -1});
  EXPECT_FALSE(world->visible());
  UiDrawList list;
  UiRenderer::BuildCanvas(*world, list);
  EXPECT_TRUE(list.vertices.empty());

  // A sprite in the world: half a unit wide at (2, 1) is 5 px around (660, 370).
  GameObject* heartObj = Create("HeartSprite");
  heartObj->transform().SetPosition({2, 1, 0});
  auto* sr = heartObj->AddComponent<SpriteRenderer>();
  sr->size = {0.5f, 0.5f};
  list.Clear();
  UiRenderer::BuildAll(list);
  ASSERT_EQ(list.vertices.size(), 6u);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (auto& v : list.vertices) lo = glm::min(lo, v.pos), hi = glm::max(hi, v.pos);
  EXPECT_NEAR(lo.x, 657.5f, 0.01f);
  EXPECT_NEAR(hi.y, 372.5f, 0.01f);
  sr->SetEnabled(false);  // hidden: nothing drawn
  list.Clear();
  UiRenderer::BuildAll(list);
  EXPECT_TRUE(list.vertices.empty());
  Canvas::SetWorldProjector(nullptr);
}

}  // namespace
}  // namespace kf::test
