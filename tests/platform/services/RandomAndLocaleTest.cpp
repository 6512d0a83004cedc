// The game's random source and its language at start.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/services/LocalLocale.h"
#include "platform/services/SeededRandom.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

// Two groups of checks: seeded draws must repeat and stay in range, and the language must come
// from the command line, then the kept choice, then English. The locale tests share one stored
// preference, so those whose result depends on it clear or write it before building a LocalLocale.
// Each LogCapture is opened just before the step whose errors it judges.
TEST(RandomTest, ASeedDrawsTheSameNumbersAgain) {
  SeededRandom a(42), b(42), c(43);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.Range(1000));
    db.push_back(b.Range(1000));
    dc.push_back(c.Range(1000));
  }
  EXPECT_EQ(da, db);
  // Whole runs of 50 are compared because two different seeds may well agree on a single draw.
  EXPECT_NE(da, dc);
  a.Seed(42);
  EXPECT_EQ(a.Range(1000), da[0]) << "reseeding starts the sequence again";
}

TEST(RandomTest, RangesHoldTheirEndsAndAreUniform) {
  SeededRandom r(7);
  std::map<int, int> inclusive;
  for (int i = 0; i < 6000; ++i) {
    const int n = r.Range(3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    ++inclusive[r.RangeInclusive(-2, 3)];
    const float f = r.Range(1.3f, 3.2f);
    ASSERT_GE(f, 1.3f);
    ASSERT_LE(f, 3.2f);
    const float v = r.Value(0.5f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 0.5f);
  }
  ASSERT_EQ(inclusive.size(), 6u) << "both ends are drawn";
  // 6000 draws over the six values -2 to 3 average 1000 each. Chance alone spreads a count by
  // about 29, so 150 passes an even source and catches a skewed one.
  for (auto& [value, count] : inclusive) EXPECT_NEAR(count, 1000, 150) << value;
  EXPECT_EQ(r.Range(0), 0);
  EXPECT_EQ(r.Range(-5), 0);
  EXPECT_EQ(r.RangeInclusive(4, 4), 4);
  // A reversed range yields its first argument, just as an empty Range yields 0, so callers need
  // no check of their own.
  EXPECT_EQ(r.RangeInclusive(4, 1), 4);
}

TEST(LocaleTest, TheLanguageComesFromTheCommandLineElseEnglish) {
  // Only the "de" row expects an error: an unsupported code still starts in English, but not
  // silently.
  struct Case {
    const char* option;
    const char* language;
    bool error;
  } cases[] = {{"ru", "Russian", false}, {"en", "English", false}, {"", "English", false}, {"de", "English", true}};
  Prefs::DeleteKey(LocalLocale::kLanguageKey);  // no choice kept from an earlier run
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    LogCapture log;
    LocalLocale locale(c.option, false);  // a headless run: the device is not asked
    EXPECT_EQ(locale.CurrentLanguage(), c.language);
    EXPECT_EQ(!log.Errors().empty(), c.error);
  }
  // Letter case, region and encoding do not affect the match.
  EXPECT_EQ(LocalLocale::NameOfCode("ru_RU.UTF-8"), "Russian");
  EXPECT_EQ(LocalLocale::NameOfCode("EN-us"), "English");
  EXPECT_EQ(LocalLocale::NameOfCode("fr"), "");
}

TEST(LocaleTest, SwitchingRaisesTheEventOnceAndRefusesOtherLanguages) {
  LocalLocale locale("en", false);
  std::vector<std::string> changes;
  locale.LanguageChanged().Add([&](const std::string& l) { changes.push_back(l); });
  EXPECT_TRUE(locale.SetLanguage("Russian"));
  EXPECT_TRUE(locale.SetLanguage("Russian"));  // already current: no event
  LogCapture log;
  EXPECT_FALSE(locale.SetLanguage("Klingon"));
  EXPECT_TRUE(log.Contains("not made in", LogLevel::Error));
  EXPECT_EQ(locale.CurrentLanguage(), "Russian");
  // A single entry shows that neither the repeated switch nor the refused one raised the event.
  EXPECT_EQ(changes, std::vector<std::string>{"Russian"});
}

TEST(LocaleTest, ThePlayersChoiceIsKeptAndOnlyTheCommandLineOutranksIt) {
  Prefs::DeleteKey(LocalLocale::kLanguageKey);
  {
    // The inner scope destroys this locale first, so the value read below comes from Prefs alone.
    LocalLocale first("", false);
    ASSERT_TRUE(first.SetLanguage("Russian"));
  }
  EXPECT_EQ(Prefs::GetString(LocalLocale::kLanguageKey), "Russian");
  struct Case {
    const char* kept;
    const char* option;
    const char* language;
    bool error;
  } cases[] = {{"Russian", "", "Russian", false}, {"Russian", "en", "English", false},
               {"English", "ru", "Russian", false}, {"Elvish", "", "English", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kept) + " --lang " + c.option);
    // Written straight to Prefs because SetLanguage would refuse "Elvish", and a kept value the
    // game does not support must be tested too.
    Prefs::SetString(LocalLocale::kLanguageKey, c.kept);
    LogCapture log;
    LocalLocale next(c.option, false);  // the next start of the game
    EXPECT_EQ(next.CurrentLanguage(), c.language);
    EXPECT_EQ(!log.Errors().empty(), c.error);
  }
  Prefs::DeleteKey(LocalLocale::kLanguageKey);
}

TEST(LocaleTest, ABrokenTableLeavesThePhrasesAsAuthoredAndSaysWhere) {
  // A value of the wrong type costs only its own entry and parsing still succeeds; broken syntax
  // or a top level that is not an object fails the whole table.
  struct Case {
    const char* text;
    bool parses;
    std::size_t phrases;
    const char* error;
  } cases[] = {{R"({"Menu/Play": "ИГРАТЬ", "Menu/Shop": "МАГАЗИН"})", true, 2, nullptr},
               {R"({"Menu/Play": "ИГРАТЬ", "Menu/Shop": 5})", true, 1, "\"Menu/Shop\" is not a text"},
               {R"({"Menu/Play": "ИГРАТЬ",)", false, 0, "Russian.json:1"},
               {R"(["ИГРАТЬ"])", false, 0, "Russian.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    // The stale entry proves that old contents are dropped even on failure: the last two rows
    // expect size 0, not 1.
    std::map<std::string, std::string> table{{"stale", "x"}};
    EXPECT_EQ(LocalLocale::ParseTable(c.text, "Russian.json", table), c.parses);
    EXPECT_EQ(table.size(), c.phrases);
    if (c.error) EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.error;
    else EXPECT_TRUE(log.Errors().empty());
  }
}

}  // namespace
}  // namespace kf
