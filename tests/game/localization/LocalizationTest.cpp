// The interface in English and Russian: every screen template's texts have a
// phrase in both tables and fit their boxes in both languages, fonts swap
// style for style and back, code-set texts follow the language, and the
// per-language objects, layouts and toggles.
#include <filesystem>
#include <set>

#include "GameTest.h"
#include "localization/DynamicTranslated.h"
#include "localization/ITranslator.h"
#include "localization/LocalizedFontChanger.h"
#include "localization/LocalizedFontParams.h"
#include "localization/LocalizedObjectDisplay.h"
#include "localization/LocalizedText.h"
#include "localization/LocalizedToggle.h"
#include "platform/input/Input.h"
#include "platform/services/LocalLocale.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/MenuUI.h"

namespace kf::test {
namespace {

namespace fs = std::filesystem;

std::string PathOf(const GameObject& go) {
  std::string path = go.name;
  for (Transform* p = go.transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
  return path;
}

bool HasWords(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// Every screen template of the game. The outside services' own windows (the
// test advertisement, the test store's dialog) stand for what the phone's
// services draw and are not the game's to translate.
std::vector<std::string> ScreenTemplates() {
  std::vector<std::string> names;
  const fs::path root = fs::path(KF_SOURCE_ASSETS_DIR) / "templates";
  for (const char* folder : {"ui", "flow"})
    for (const auto& e : fs::directory_iterator(root / folder))
      if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::erase_if(names, [](const std::string& n) { return n == "AdView" || n == "PurchaseDialog"; });
  std::sort(names.begin(), names.end());
  return names;
}

class LocalizationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Prefs::SetInt("gdpr_accepted", 1);
    Prefs::SetString("IsFirstLaunch", "False");
  }
  // The scene's localization object (in GameServices) and one screen.
  void BuildScreen(const std::string& screen) {
    std::string error;
    std::string objects = R"({"name":"Services","template":"GameServices"})";
    if (screen != "GameServices") objects += R"(,{"name":"Screen","template":")" + screen + R"("})";
    ASSERT_TRUE(BuildScene(*engine, "Screens", R"({"objects":[)" + objects + "]}", error)) << error;
    Step(2);
  }
  std::vector<Text*> AllTexts() {
    std::vector<Text*> out;
    for (auto& go : scene().objects())
      if (auto* t = go->GetComponent<Text>()) out.push_back(t);
    return out;
  }
  LocalLocale& locale() { return root().locale(); }
};

// The check the merge of new screens relies on: it names the template, the
// object and the phrase, so a missing line is filled in without a search.
TEST_F(LocalizationTest, EveryScreenTextHasAPhraseInBothTablesAndFitsItsBoxInBothLanguages) {
  const auto templates = ScreenTemplates();
  ASSERT_GE(templates.size(), 7u) << "the screen templates are found";
  for (const char* language : {"English", "Russian"}) {
    for (const std::string& screen : templates) {
      SCOPED_TRACE(screen + " in " + language);
      ASSERT_TRUE(locale().SetLanguage(language));
      BuildScreen(screen);
      for (Text* t : AllTexts()) {
        const std::string where = screen + ": " + PathOf(t->gameObject());
        const auto* localized = t->gameObject().GetComponent<LocalizedText>();
        const bool fromCode = t->gameObject().GetComponent<DynamicTranslated>() != nullptr;
        if (!localized && !fromCode) {
          EXPECT_FALSE(HasWords(t->text)) << where << ": \"" << t->text << "\" is not translated (no LocalizedText)";
          continue;
        }
        if (localized && !localized->Term.empty()) {
          for (const char* table : {"English", "Russian"})
            EXPECT_TRUE(locale().HasTranslation(table, localized->Term))
                << where << ": phrase \"" << localized->Term << "\" is missing from Localization/" << table << ".json";
          // Sleeping texts show their phrase when they wake: measure that one.
          t->text = ReplaceTokens(locale().Translate(localized->Term, localized->fallback()), {{"N", "88"}});
        }
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt || t->text.empty()) continue;
        const UiRect box = rt->rect();
        const TextLayoutResult& laid = t->Layout(box, 1.0f);
        EXPECT_LE(laid.textSize.x, box.size.x + 1.0f) << where << ": \"" << t->text << "\" is wider than its box";
        EXPECT_LE(laid.textSize.y, box.size.y + 1.0f) << where << ": \"" << t->text << "\" is taller than its box";
      }
    }
  }
}

// A caption that fits only by shrinking far below the size it was drawn at reads as
// broken beside its neighbours (and is too small to read on a phone): every phrase of
// every screen keeps at least 70% of its authored size in both languages, and no word
// is cut across two lines.
TEST_F(LocalizationTest, EveryScreenPhraseKeepsMostOfItsSizeInBothLanguages) {
  for (const char* language : {"English", "Russian"}) {
    for (const std::string& screen : ScreenTemplates()) {
      SCOPED_TRACE(screen + " in " + language);
      ASSERT_TRUE(locale().SetLanguage(language));
      BuildScreen(screen);
      for (Text* t : AllTexts()) {
        const auto* localized = t->gameObject().GetComponent<LocalizedText>();
        auto* rt = t->gameObject().GetComponent<RectTransform>();
        if (!localized || localized->Term.empty() || !rt || !t->bestFit) continue;
        t->text = ReplaceTokens(locale().Translate(localized->Term, localized->fallback()), {{"N", "88"}});
        const TextLayoutResult& laid = t->Layout(rt->rect(), 1.0f);
        EXPECT_GE(laid.usedFontSize, 0.7f * t->fontSizeMax)
            << screen << ": " << PathOf(t->gameObject()) << ": \"" << t->text << "\" shrinks from " << t->fontSizeMax
            << " to " << laid.usedFontSize;
        // A caption that breaks onto more lines than it has words cuts a word in two.
        int words = 0;
        for (std::size_t i = 0; i < t->text.size(); ++i)
          if (t->text[i] != ' ' && t->text[i] != '\n' && (i == 0 || t->text[i - 1] == ' ' || t->text[i - 1] == '\n')) ++words;
        EXPECT_LE(laid.lineCount, std::max(words, 1))
            << screen << ": " << PathOf(t->gameObject()) << ": \"" << t->text << "\" cuts a word over " << laid.lineCount
            << " lines";
      }
    }
  }
}

// A skin cell's name, its padlock and the worn skin's check: on phones of both shapes and
// in both languages no mark lies on the name, and the name stays inside the gold frame
// the selected cell wears (the frame's inner edge).
TEST_F(LocalizationTest, ASkinCellsMarksKeepOffItsNameInBothLanguagesOnPhonesOfBothShapes) {
  struct Box {
    glm::vec2 min, max;
  };
  auto boxOf = [](Transform& t) {
    glm::vec2 c[4];
    RectTransform::Of(t.gameObject())->GetScreenCorners(c);
    Box b{c[0], c[0]};
    for (auto& p : c) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    return b;
  };
  auto meet = [](const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (const char* language : {"English", "Russian"}) {
    ASSERT_TRUE(locale().SetLanguage(language));
    BuildScreen("LevelMenu");
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
      SCOPED_TRACE(std::string(language) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
      Screen::SetSize(size.x, size.y);
      Step();
      int cells = 0;
      for (auto& go : scene().objects()) {
        Transform* name = go->transform().Find("Name");
        Transform* lock = go->transform().Find("Lock");
        Transform* check = go->transform().Find("Selected");
        Transform* frame = go->transform().Find("Border/Inner");
        if (!name || !lock || !check || !frame) continue;
        ++cells;
        const std::string where = PathOf(*go) + " \"" + name->gameObject().GetComponent<Text>()->text + "\"";
        const Box n = boxOf(*name), f = boxOf(*frame);
        EXPECT_FALSE(meet(n, boxOf(*lock))) << where << ": the padlock lies on the name";
        EXPECT_FALSE(meet(n, boxOf(*check))) << where << ": the check lies on the name";
        EXPECT_TRUE(n.min.x >= f.min.x - 0.5f && n.max.x <= f.max.x + 0.5f && n.min.y >= f.min.y - 0.5f &&
                    n.max.y <= f.max.y + 0.5f)
            << where << ": the name crosses the selected cell's frame";
      }
      EXPECT_GE(cells, 8) << "the hero and weapon cells are found";
    }
    Screen::SetSize(1280, 720);
  }
}

TEST_F(LocalizationTest, SwitchingToRussianAndBackRestoresTheAuthoredFonts) {
  BuildScreen("LevelMenu");
  std::map<const Text*, const FontAsset*> authored;
  for (Text* t : AllTexts()) authored[t] = t->font.get();
  auto* changer = FindObjectOfType<LocalizedFontChanger>(true);
  ASSERT_TRUE(changer);

  ASSERT_TRUE(locale().SetLanguage("Russian"));
  int swapped = 0;
  for (Text* t : AllTexts())
    if (changer->manages(t)) {
      ASSERT_TRUE(t->font);
      EXPECT_NE(t->font->name.find("Condensed"), std::string::npos) << PathOf(t->gameObject()) << " keeps " << t->font->name;
      const bool bold = authored[t]->style == FontStyle::Bold;
      EXPECT_EQ(t->font->style == FontStyle::Bold, bold) << PathOf(t->gameObject()) << ": the style is kept";
      ++swapped;
    }
  EXPECT_GT(swapped, 0);
  EXPECT_EQ(MenuUI::Instance->_levelText->text.rfind("УРОВЕНЬ", 0), 0u) << MenuUI::Instance->_levelText->text;

  ASSERT_TRUE(locale().SetLanguage("English"));
  for (Text* t : AllTexts()) EXPECT_EQ(t->font.get(), authored[t]) << PathOf(t->gameObject());
  EXPECT_EQ(MenuUI::Instance->_levelText->text.rfind("LEVEL ", 0), 0u) << MenuUI::Instance->_levelText->text;
}

TEST_F(LocalizationTest, ATextMadeAfterTheSwitchStartsInTheRussianFontOfItsStyle) {
  BuildScreen("GameServices");
  ASSERT_TRUE(locale().SetLanguage("Russian"));
  struct Case {
    const char* authored;
    const char* russian;
  };
  for (const Case& c : {Case{"DejaVuSans-Bold", "DejaVuSansCondensed-Bold"}, Case{"DejaVuSans", "DejaVuSansCondensed"}}) {
    Put("Late", R"({"objects":[{"name":"Late","components":[{"type":"RectTransform"},
        {"type":"Text","text":"0","font":")" + std::string(c.authored) + R"("},{"type":"DynamicTranslated"}]}]})");
    GameObject* go = Instantiate(*AssetDatabase::Load<Template>("Late"));
    ASSERT_TRUE(go);
    Step(1);
    EXPECT_EQ(go->GetComponent<Text>()->font->name, c.russian);
    EXPECT_EQ(go->GetComponent<DynamicTranslated>()->Language, Language::Russian);
    // The changer manages it from now on: back to English with the others.
    ASSERT_TRUE(locale().SetLanguage("English"));
    EXPECT_EQ(go->GetComponent<Text>()->font->name, c.authored);
    ASSERT_TRUE(locale().SetLanguage("Russian"));
  }
}

TEST_F(LocalizationTest, ACodeSetTextFollowsTheLanguageAndItsTokens) {
  BuildScreen("GameServices");
  Put("Caption", R"({"objects":[{"name":"Caption","components":[{"type":"RectTransform"},
      {"type":"Text","text":"","font":"DejaVuSans-Bold"},{"type":"DynamicTranslated"}]}]})");
  GameObject* go = Instantiate(*AssetDatabase::Load<Template>("Caption"));
  Step(1);
  auto* tr = services().FindService<ITranslator>();
  ASSERT_TRUE(tr);
  Text* text = go->GetComponent<Text>();
  tr->ShowPhrase(*text, "Level/Number", "LEVEL {N}", {{"N", "7"}});
  EXPECT_EQ(text->text, "LEVEL 7");
  ASSERT_TRUE(locale().SetLanguage("Russian"));
  EXPECT_EQ(text->text, "УРОВЕНЬ 7");
  EXPECT_EQ(text->font->name, "DejaVuSansCondensed-Bold");
  // A phrase the tables lack shows its English fallback rather than nothing.
  tr->ShowPhrase(*text, "No/SuchPhrase", "STAGE {N}", {{"N", "2"}});
  EXPECT_EQ(text->text, "STAGE 2");
}

class FakeLocale final : public LocaleService {
 public:
  const std::string& CurrentLanguage() const override { return current; }
  bool SetLanguage(const std::string& name) override {
    current = name;
    changed.Invoke(current);
    return true;
  }
  const std::vector<std::string>& Languages() const override { return languages; }
  Event<const std::string&>& LanguageChanged() override { return changed; }
  std::string Translate(const std::string&, const std::string& fallback) const override { return fallback; }
  bool HasTranslation(const std::string&, const std::string&) const override { return false; }
  std::string current;
  std::vector<std::string> languages{"English", "Russian"};
  Event<const std::string&> changed;
};

// The stand-in outlives the scene, whose components let go of it when destroyed.
class LocalizedPartsTest : public LocalizationTest {
 protected:
  FakeLocale fake;  // starts with no language at all
};

TEST_F(LocalizedPartsTest, ObjectsLayoutsAndTogglesFollowTheLanguage) {
  services().Override<LocaleService>(&fake);
  Put("Parts", R"({"objects":[{"name":"Root","components":[
        {"type":"LocalizedObjectDisplay","_localizedObjects":[{"Language":"English","Object":"En"},{"Language":"Russian","Object":"Ru"}]}],
      "children":[{"name":"En","components":[]},{"name":"Ru","components":[]},
        {"name":"Caption","components":[{"type":"RectTransform"},{"type":"Text","text":"OK","font":"DejaVuSans-Bold","fontSizeMax":80},
          {"type":"LocalizedFontParams","_languageFontParams":[
            {"Language":"English","CharacterSpacing":0,"FontSizeMax":80},
            {"Language":"Russian","Font":"DejaVuSansCondensed-Bold","CharacterSpacing":-2,"FontSizeMax":64}]}]},
        {"name":"Switch","components":[{"type":"RectTransform"},{"type":"CanvasGroup"},{"type":"Toggle"},
          {"type":"LocalizedToggle","_checkmark":"Switch/Check","_canvasGroup":"Switch","_disabledToggleCanvasAlpha":0.4}],
         "children":[{"name":"Check","components":[]}]}]}]})");
  GameObject* root = Instantiate(*AssetDatabase::Load<Template>("Parts"));
  ASSERT_TRUE(root);
  Step(1);
  GameObject* en = &root->transform().Find("En")->gameObject();
  GameObject* ru = &root->transform().Find("Ru")->gameObject();
  EXPECT_FALSE(en->activeSelf());
  EXPECT_FALSE(ru->activeSelf()) << "no language yet: nothing shows";

  Text* caption = root->transform().Find("Caption")->gameObject().GetComponent<Text>();
  struct Case {
    const char* language;
    bool english, russian;
    float spacing, sizeMax;
    const char* font;
  };
  for (const Case& c : {Case{"Russian", false, true, -2, 64, "DejaVuSansCondensed-Bold"},
                        Case{"English", true, false, 0, 80, "DejaVuSansCondensed-Bold"}}) {
    SCOPED_TRACE(c.language);
    fake.SetLanguage(c.language);
    EXPECT_EQ(en->activeSelf(), c.english);
    EXPECT_EQ(ru->activeSelf(), c.russian);
    EXPECT_FLOAT_EQ(caption->characterSpacing, c.spacing);
    EXPECT_FLOAT_EQ(caption->fontSizeMax, c.sizeMax);
    EXPECT_EQ(caption->font->name, c.font) << "an entry without a font keeps the text's";
  }

  GameObject& sw = root->transform().Find("Switch")->gameObject();
  auto* toggle = sw.GetComponent<Toggle>();
  GameObject* check = &sw.transform().Find("Check")->gameObject();
  toggle->SetIsOn(false);
  EXPECT_FALSE(check->activeSelf());
  EXPECT_FLOAT_EQ(sw.GetComponent<CanvasGroup>()->alpha, 0.4f);
  toggle->SetIsOn(true);
  EXPECT_TRUE(check->activeSelf());
  EXPECT_FLOAT_EQ(sw.GetComponent<CanvasGroup>()->alpha, 1.0f);
}

}  // namespace
}  // namespace kf::test
