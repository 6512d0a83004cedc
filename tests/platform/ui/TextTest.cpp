// Text: UTF-8 with Cyrillic, stable measurement, wrapping, best fit, and the
// fallbacks for broken input.
#include "UiTestKit.h"
#include "platform/log/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiModule.h"

namespace kf::test {
namespace {

class TextTest : public UiTest {};

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
  struct Case {
    const char* name;
    std::string in;
    std::u32string out;
  } cases[] = {
      {"ascii", "Ab1", U"Ab1"},
      {"cyrillic", "Жизнь", U"Жизнь"},
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"truncated at the end", "a\xD0", U"a\uFFFD"},
      {"truncated then ascii", "\xE2\x82z", U"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
      {"byte 0xFF", "\xFF", U"\uFFFD"},
      {"emoji", "\xF0\x9F\x99\x82", U"\U0001F642"},
  };
  for (auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.name;
}

TEST_F(TextTest, WidthIsTheSameOnEveryRunAndEveryCache) {
  TextSettings s;
  s.font = Fonts::Load("DejaVuSans").get();
  s.fontSize = 36;
  const std::u32string en = DecodeUtf8("Kestrel Fall 1234"), ru = DecodeUtf8("Уровень пройден!");
  float enW = MeasureLineWidth(en, s), ruW = MeasureLineWidth(ru, s);
  // Fresh faces and a fresh atlas measure the same.
  ResetUiCaches();
  s.font = Fonts::Load("DejaVuSans").get();
  EXPECT_EQ(MeasureLineWidth(en, s), enW);
  EXPECT_EQ(MeasureLineWidth(ru, s), ruW);
  // Recorded from DejaVu Sans 2.37 (fonts-dejavu-core) at 36 px: a change here
  // means text would lay out differently than the screens were made for.
  EXPECT_FLOAT_EQ(enW, 297.0f);
  EXPECT_FLOAT_EQ(ruW, 343.0f);
}

TEST_F(TextTest, CyrillicHasRealGlyphsAndBadBytesDrawReplacements) {
  FontFace& face = Fonts::Face(*Fonts::Load("DejaVuSans").get(), 32);
  const Glyph& replacement = face.Get(0xFFFD);
  for (char32_t cp : DecodeUtf8("ЖзЯю")) {
    const Glyph& g = face.Get(cp);
    EXPECT_TRUE(g.region.valid());
    EXPECT_FALSE(g.region.pos == replacement.region.pos) << "U+" << std::hex << unsigned(cp);
  }
  Canvas* canvas = MakeCanvas();
  Text* t = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {800, 100})->gameObject().AddComponent<Text>();
  t->text = std::string("OK\xFF\xC3") + "!";
  const TextLayoutResult& l = t->Layout(t->rectTransform()->rect(), 1.0f);
  ASSERT_EQ(l.glyphs.size(), 5u);  // O, K, two replacements, !
  EXPECT_EQ(l.glyphs[2].uvMin, l.glyphs[3].uvMin);
  Step();  // and it draws
}

// The sizes of one font file share one open font, each setting its size
// before use: glyphs and metrics asked for in any order are those of a face
// opened alone at that size.
TEST_F(TextTest, SizesOfOneFileSharingAFontMeasureAsIfOpenedAlone) {
  const std::string path = Fonts::ResolveFile(*Fonts::Load("DejaVuSans").get());
  ASSERT_FALSE(path.empty());
  struct Measure {
    int ascent, lineSkip, advance, kerning;
    glm::ivec2 size;
  };
  auto measure = [](FontFace& f, char32_t cp) {
    const Glyph& g = f.Get(cp);
    return Measure{f.ascent(), f.lineSkip(), g.advance, f.Kerning('A', 'V'), g.region.size};
  };
  const int sizes[] = {14, 40, 23};
  std::vector<Measure> alone;
  for (int px : sizes) {
    FontFace f(path, px);
    alone.push_back(measure(f, U'W'));
  }
  std::vector<std::unique_ptr<FontFace>> shared;
  for (int px : sizes) shared.push_back(std::make_unique<FontFace>(path, px));
  for (int round = 0; round < 2; ++round)  // interleaved: each use follows another size's
    for (std::size_t i = 0; i < shared.size(); ++i) {
      SCOPED_TRACE(testing::Message() << sizes[i] << " px, round " << round);
      const Measure m = measure(*shared[i], U'W');
      EXPECT_EQ(m.ascent, alone[i].ascent);
      EXPECT_EQ(m.lineSkip, alone[i].lineSkip);
      EXPECT_EQ(m.advance, alone[i].advance);
      EXPECT_EQ(m.kerning, alone[i].kerning);
      EXPECT_EQ(m.size, alone[i].size);
    }
  shared.erase(shared.begin());  // one size closing leaves the others working
  EXPECT_EQ(measure(*shared[0], U'Q').size, FontFace(path, 40).Get(U'Q').region.size);
}

TEST_F(TextTest, WrapsAtSpacesAlignsAndFitsTheBestSize) {
  Canvas* canvas = MakeCanvas();
  Text* t = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {300, 400})->gameObject().AddComponent<Text>();
  t->fontSize = 40;
  t->text = "one two three four five";
  const UiRect r = t->rectTransform()->rect();
  const TextLayoutResult& wrapped = t->Layout(r, 1.0f);
  EXPECT_GE(wrapped.lineCount, 2);
  for (auto& g : wrapped.glyphs) EXPECT_LE(g.max.x, r.max().x + 0.5f);
  t->wrap = false;
  EXPECT_EQ(t->Layout(r, 1.0f).lineCount, 1);

  t->alignment = TextAnchor::MiddleCenter;
  t->text = "Ж";
  const TextLayoutResult& centred = t->Layout(r, 1.0f);
  ASSERT_EQ(centred.glyphs.size(), 1u);
  glm::vec2 mid = (centred.glyphs[0].min + centred.glyphs[0].max) * 0.5f;
  EXPECT_NEAR(mid.x, r.center().x, 2.0f);

  t->alignment = TextAnchor::UpperLeft;
  t->wrap = true;
  t->bestFit = true;
  t->fontSizeMin = 8;
  t->fontSizeMax = 200;
  t->text = "Уровень пройден";
  const TextLayoutResult& fit = t->Layout(r, 1.0f);
  EXPECT_GT(fit.usedFontSize, 8);
  EXPECT_LT(fit.usedFontSize, 200);
  EXPECT_LE(fit.textSize.y, r.size.y);
  EXPECT_LE(fit.textSize.x, r.size.x);
  // One size up would not fit.
  TextSettings s;
  s.font = Fonts::Default().get();
  s.fontSize = fit.usedFontSize + 1;
  TextLayoutResult bigger;
  LayoutText(DecodeUtf8(t->text), s, r, bigger);
  EXPECT_TRUE(bigger.textSize.y > r.size.y || bigger.textSize.x > r.size.x);
}

// A best-fit search lays the text out at many sizes; only the size it settles
// on is drawn, so only that size's glyphs may reach the atlas. Each size tried
// used to leave its bitmaps there for the rest of the run: pages of text
// nobody sees.
TEST_F(TextTest, BestFitPutsOnlyTheGlyphsOfTheChosenSizeInTheAtlas) {
  auto atlasArea = [] {
    long area = 0;
    for (int i = 0; i < UiAtlas::Get().pageCount(); ++i)
      for (const auto& shelf : UiAtlas::Get().page(i).shelves) area += static_cast<long>(shelf.x) * shelf.h;
    return area;
  };
  const UiRect r{{0, 0}, {300, 120}};
  const std::u32string text = DecodeUtf8("Уровень пройден! Level 7");
  struct Case {
    const char* what;
    bool wrap;
  } cases[] = {{"one line", false}, {"wrapped", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetUiCaches();
    FontRef font = Fonts::Default();
    TextSettings s;
    s.font = font.get();
    s.wrap = c.wrap;
    s.bestFit = true;
    s.fontSizeMin = 6;
    s.fontSizeMax = 300;
    const long empty = atlasArea();
    TextLayoutResult fit;
    LayoutText(text, s, r, fit);
    ASSERT_GT(fit.usedFontSize, 6);
    ASSERT_LT(fit.usedFontSize, 300);
    const long afterFit = atlasArea() - empty;
    // The same text at that size alone, from an empty atlas.
    ResetUiCaches();
    font = Fonts::Default();
    s.font = font.get();
    s.bestFit = false;
    s.fontSize = fit.usedFontSize;
    TextLayoutResult fixed;
    LayoutText(text, s, r, fixed);
    EXPECT_GT(afterFit, 0);
    EXPECT_EQ(afterFit, atlasArea() - empty);
    // And it lays out exactly as before: the measuring matches the drawing.
    ASSERT_EQ(fit.glyphs.size(), fixed.glyphs.size());
    for (std::size_t i = 0; i < fit.glyphs.size(); ++i) {
      EXPECT_EQ(fit.glyphs[i].min, fixed.glyphs[i].min) << i;
      EXPECT_EQ(fit.glyphs[i].max, fixed.glyphs[i].max) << i;
    }
    EXPECT_EQ(fit.lineCount, fixed.lineCount);
  }
}

TEST_F(TextTest, BrokenNumbersFromDataDrawSomethingSmallAndNeverCrash) {
  Canvas* canvas = MakeCanvas();
  Text* t = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {300, 100})->gameObject().AddComponent<Text>();
  t->text = "42";
  Image* img = MakeRect(canvas, "Fill", {0.5f, 0.5f}, {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
  img->type = ImageType::Filled;
  for (float bad : {NAN, INFINITY, -5.0f, 1e30f}) {
    t->fontSize = bad;
    img->fillAmount = bad;
    const TextLayoutResult& l = t->Layout(t->rectTransform()->rect(), 1.0f);
    EXPECT_EQ(l.glyphs.size(), 2u) << bad;
    Step();
  }
}

TEST_F(TextTest, MissingFontIsLoggedByNameAndDejaVuStandsIn) {
  LogCapture log;
  FontRef f = Fonts::Load("NoSuchFont");
  EXPECT_TRUE(log.Contains("NoSuchFont", LogLevel::Error));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->fallback);
  TextSettings s;
  s.font = f.get();
  TextLayoutResult r;
  LayoutText(DecodeUtf8("Привет"), s, UiRect{}, r);
  EXPECT_EQ(r.glyphs.size(), 6u);
  EXPECT_GT(r.textSize.x, 0);
}

}  // namespace
}  // namespace kf::test
