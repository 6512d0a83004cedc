// Screens as data: sprites and fonts by name, widgets from templates, and the
// fallbacks for missing or broken assets.
#include <algorithm>

#include "UiTestKit.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Template.h"
#include "platform/ui/UiActions.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiRenderer.h"

namespace kf::test {
namespace {

class AssetTest : public UiTest {};

TEST_F(AssetTest, MissingSpriteIsLoggedByNameAndDrawnAsAPlaceholder) {
  LogCapture log;
  SpriteRef s = Sprites::Load("icons/no_such_icon");
  EXPECT_TRUE(log.Contains("icons/no_such_icon", LogLevel::Error));
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->placeholder);
  EXPECT_TRUE(s->region.valid());
  // Names that leave the sprite folder are refused, not opened.
  LogCapture log2;
  EXPECT_TRUE(Sprites::Load("../../etc/passwd")->placeholder);
  EXPECT_TRUE(log2.Contains("not a plain name", LogLevel::Error));
}

TEST_F(AssetTest, SvgAndPngSpritesLoadAtTheirSize) {
  SpriteRef circle = Sprites::Load("demo/ring");
  ASSERT_FALSE(circle->placeholder);
  EXPECT_EQ(circle->size, glm::vec2(256, 256));
  Sprites::SetRasterScale(2.0f);
  SpriteRef big = Sprites::LoadSized("demo/ring", {128, 128});
  EXPECT_EQ(big->region.size, glm::ivec2(256, 256));  // rasterised for the screen, nominal size kept
  EXPECT_EQ(big->size, glm::vec2(128, 128));
  Sprites::SetRasterScale(1.0f);
  // An Image showing the ring four times larger draws a sharper raster of it.
  Canvas* canvas = MakeCanvas();
  canvas->scaleWithScreenSize = false;
  Image* img = MakeRect(canvas, "Big", {0.5f, 0.5f}, {0, 0}, {1000, 1000})->gameObject().AddComponent<Image>();
  img->sprite = circle;
  Step();
  UiDrawList list;
  UiRenderer::BuildAll(list);
  ASSERT_EQ(list.vertices.size(), 6u);
  float du = std::abs(list.vertices[1].uv.x - list.vertices[0].uv.x) * UiAtlas::Get().page(list.cmds[0].page).width;
  EXPECT_EQ(du, 1024.0f);
  EXPECT_EQ(img->sprite.get(), circle.get());  // the authored sprite is left as it was
  SpriteRef panel = Sprites::Load("demo/panel");
  ASSERT_FALSE(panel->placeholder);
  EXPECT_NE(panel->border, glm::vec4(0));
}

// Pages are small to keep memory low; an image larger than one (a backdrop)
// must still land whole, on a page of its own, and leave the small pictures
// together on the shared page.
TEST(UiAtlasTest, AnImageLargerThanAPageGetsItsOwnPageAndSmallOnesStayTogether) {
  // The atlas is shared by the whole program (other tests' glyphs are in it), so it is not cleared here.
  struct Case {
    int w, h;
    bool valid;
    bool ownPage;
  } cases[] = {
      {16, 16, true, false},
      {UiAtlas::kPageSize, 200, true, true},
      {300, UiAtlas::kPageSize + 400, true, true},
      {128, UiAtlas::kPageSize, true, true},  // a tall strip: the padding pushes it past a page
      {UiAtlas::kMaxImage + 1, 10, false, false},
      {24, 24, true, false},
  };
  int smallPage = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(c.w) * c.h * 4, 200);
    const AtlasRegion r = UiAtlas::Get().Add(c.w, c.h, px.data(), c.w * 4);
    ASSERT_EQ(r.valid(), c.valid);
    if (!c.valid) continue;
    const UiAtlas::Page& page = UiAtlas::Get().page(r.page);
    const bool oversized = page.width > UiAtlas::kPageSize || page.height > UiAtlas::kPageSize;
    EXPECT_EQ(oversized, c.ownPage);
    if (c.ownPage) {
      // A page of its own is cut to the image (and the white block beside
      // it): a full-width page for a narrow strip held megabytes of nothing.
      EXPECT_LE(page.width, c.w + UiAtlas::kWhite + 2 * UiAtlas::kPadding);
      EXPECT_LE(page.height, std::max(c.h, UiAtlas::kWhite) + UiAtlas::kPadding);
    }
    if (!c.ownPage) {
      if (smallPage < 0) smallPage = r.page;
      EXPECT_EQ(r.page, smallPage);
    }
    EXPECT_GE(page.width, r.pos.x + c.w);
    EXPECT_GE(page.height, r.pos.y + c.h);
    EXPECT_EQ(page.rgba.size(), static_cast<std::size_t>(page.width) * page.height * 4);
    // The image's last pixel is in the page where its region says.
    const std::size_t last = (static_cast<std::size_t>(r.pos.y + c.h - 1) * page.width + r.pos.x + c.w - 1) * 4;
    EXPECT_EQ(page.rgba[last], 200);
  }
}

// A picture seen only on some screens (a skin portrait, a full-screen
// backdrop) lets its page go once nothing has drawn it for a while, and comes
// back with the same pixels when a screen shows it again: from the PNG kept in
// memory, or from its file.
TEST_F(AssetTest, AReleasablePictureGivesItsPageBackWhileHiddenAndReturnsWhole) {
  std::vector<std::uint8_t> portrait(64 * 48 * 4);
  for (std::size_t i = 0; i < portrait.size(); ++i) portrait[i] = static_cast<std::uint8_t>(i * 7 % 251);
  struct Case {
    const char* what;
    SpriteRef sprite;
  } cases[] = {
      {"portrait made in code", Sprites::FromPixelsReleasable("portrait/test", 64, 48, portrait.data())},
      // Larger than a page once rasterised for this screen (a square picture
      // rasterises square): a backdrop.
      {"backdrop from its file",
       Sprites::LoadSized("loop/adsky", glm::vec2(UiAtlas::kPageSize / Sprites::rasterScale() + 64))},
  };
  Canvas* canvas = MakeCanvas();
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.sprite && !c.sprite->placeholder);
    ASSERT_TRUE(c.sprite->restore);
    auto* image = MakeRect(canvas, c.what, {0.5f, 0.5f}, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
    image->sprite = c.sprite;
    UiAtlas& atlas = UiAtlas::Get();
    const AtlasRegion first = c.sprite->Region();
    ASSERT_TRUE(atlas.page(first.page).releasable);
    auto pixels = [&](const AtlasRegion& r) {
      const UiAtlas::Page& p = atlas.page(r.page);
      std::vector<std::uint8_t> out;
      for (int y = 0; y < r.size.y; ++y) {
        const auto* row = &p.rgba[(static_cast<std::size_t>(r.pos.y + y) * p.width + r.pos.x) * 4];
        out.insert(out.end(), row, row + r.size.x * 4);
      }
      return out;
    };
    const std::vector<std::uint8_t> before = pixels(first);
    if (c.sprite->name == "portrait/test") {
      EXPECT_EQ(before, portrait);
    }

    Step(static_cast<int>(UiAtlas::kIdleFrames) * 3);  // shown: kept
    EXPECT_TRUE(atlas.Current(c.sprite->region));
    image->gameObject().SetActive(false);
    Step(static_cast<int>(UiAtlas::kIdleFrames) + 2);  // hidden: released
    EXPECT_FALSE(atlas.Current(c.sprite->region));
    EXPECT_TRUE(atlas.page(first.page).released);
    EXPECT_TRUE(atlas.page(first.page).rgba.empty());
    image->gameObject().SetActive(true);
    Step();
    ASSERT_TRUE(atlas.Current(c.sprite->region));
    EXPECT_EQ(c.sprite->region.size, first.size);
    EXPECT_EQ(pixels(c.sprite->region), before);
    image->gameObject().SetActive(false);
  }
  // Shared pictures never land on a releasable page.
  std::vector<std::uint8_t> small(16 * 16 * 4, 90);
  const AtlasRegion shared = UiAtlas::Get().Add(16, 16, small.data(), 16 * 4);
  EXPECT_FALSE(UiAtlas::Get().page(shared.page).releasable);
}

// Rows hold pictures of about one height: glyphs added after a tall icon
// pack into rows of their own instead of trailing along the icon's row with
// its height wasted under each of them (a page then filled three times as fast).
TEST_F(AssetTest, GlyphsAfterATallIconPackIntoRowsOfTheirOwnHeight) {
  UiAtlas& atlas = UiAtlas::Get();
  std::vector<std::uint8_t> tall(16 * 300 * 4, 120), glyph(20 * 20 * 4, 240);
  const AtlasRegion icon = atlas.Add(16, 300, tall.data(), 16 * 4);
  ASSERT_TRUE(icon.valid());
  int top = 1 << 30, bottom = 0;
  for (int i = 0; i < 60; ++i) {
    const AtlasRegion g = atlas.Add(20, 20, glyph.data(), 20 * 4);
    ASSERT_EQ(g.page, icon.page);
    top = std::min(top, g.pos.y);
    bottom = std::max(bottom, g.pos.y + 20);
    // Never overlapping the icon.
    const bool apart = g.pos.x >= icon.pos.x + 16 || g.pos.x + 20 <= icon.pos.x || g.pos.y >= icon.pos.y + 300 ||
                       g.pos.y + 20 <= icon.pos.y;
    EXPECT_TRUE(apart) << "glyph " << i << " at " << g.pos.x << ", " << g.pos.y;
  }
  // 60 glyphs of 22 px (with padding) fit two rows of a 1024 px page.
  EXPECT_LE(bottom - top, 2 * (20 + UiAtlas::kPadding));
}

TEST_F(AssetTest, ScreenTemplateBuildsWorkingWidgets) {
  std::string error;
  auto t = Template::FromText(R"({"objects": [{
    "name": "Screen",
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 3}],
    "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 150]},
        {"type": "Image", "sprite": "missing_button_art", "color": [0.2, 0.6, 1, 1]},
        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
       "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Играть", "font": "DejaVuSans-Bold", "fontSize": 48, "alignment": "MiddleCenter"}]}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 100], "sizeDelta": [600, 40]},
        {"type": "Image"}, {"type": "Slider", "maxValue": 10, "value": 25, "wholeNumbers": true}]}
    ]}]})",
                              "test screen", error);
  ASSERT_TRUE(t) << error;
  GameObject* go = Instantiate(*t);
  ASSERT_TRUE(go);
  Step();
  auto* button = go->transform().Find("Play")->gameObject().GetComponent<Button>();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->targetGraphic.get(), button->gameObject().GetComponent<Image>());
  EXPECT_TRUE(button->gameObject().GetComponent<Image>()->sprite->placeholder);
  auto* label = go->transform().Find("Play/Label")->gameObject().GetComponent<Text>();
  EXPECT_EQ(label->font->file, "DejaVuSans-Bold.ttf");
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  auto* slider = go->transform().Find("Volume")->gameObject().GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 10);  // authored out of range: clamped
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(AssetTest, UnknownWidgetFieldFailsTheLoadWithItsName) {
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "S", "components": [
      {"type": "RectTransform"}, {"type": "Image", "fillAmmount": 0.5}]}]})",
                              "typo screen", error);
  EXPECT_FALSE(t);
  EXPECT_NE(error.find("fillAmmount"), std::string::npos) << error;
}

struct MenuStub : Component {
  int plays = 0;
  void Play() { ++plays; }
};
KF_REGISTER_UI_ACTION(MenuStub, Play);

TEST_F(AssetTest, AuthoredClickActionsRunOnTheirTarget) {
  ComponentRegistry::Register<MenuStub>("MenuStub");
  std::string error;
  auto t = Template::FromText(R"({"objects": [{"name": "Menu",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "MenuStub"}],
    "children": [{"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "", "action": "MenuStub.Play"}, {"target": "", "action": "MenuStub.Nope"}]}]}]}]})",
                              "menu", error);
  ASSERT_TRUE(t) << error;
  LogCapture log;
  GameObject* menu = Instantiate(*t);
  Step();
  EXPECT_TRUE(log.Contains("MenuStub.Nope", LogLevel::Error));  // named at start-up
  auto* button = menu->transform().Find("Play")->gameObject().GetComponent<Button>();
  int listeners = 0;
  button->onClick.Add([&] { ++listeners; });
  Tap({640, 360});
  EXPECT_EQ(menu->GetComponent<MenuStub>()->plays, 1);
  EXPECT_EQ(listeners, 1);
  button->onClick.Clear();  // code listeners go; the authored action stays
  Tap({640, 360});
  EXPECT_EQ(menu->GetComponent<MenuStub>()->plays, 2);
  EXPECT_EQ(listeners, 1);
}

}  // namespace
}  // namespace kf::test
