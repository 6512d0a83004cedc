// The game's random source and its language at start.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/services/LocalLocale.h"
#include "platform/services/SeededRandom.h"

namespace kf {
namespace {

TEST(RandomTest, ASeedDrawsTheSameNumbersAgain) {
  SeededRandom a(42), b(42), c(43);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.Range(1000));
    db.push_back(b.Range(1000));
    dc.push_back(c.Range(1000));
  }
  EXPECT_EQ(da, db);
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
  for (auto& [value, count] : inclusive) EXPECT_NEAR(count, 1000, 150) << value;
  EXPECT_EQ(r.Range(0), 0);
  EXPECT_EQ(r.Range(-5), 0);
  EXPECT_EQ(r.RangeInclusive(4, 4), 4);
  EXPECT_EQ(r.RangeInclusive(4, 1), 4);
}

TEST(LocaleTest, TheLanguageComesFromTheCommandLineElseEnglish) {
  struct Case {
    const char* option;
    const char* language;
    bool error;
  } cases[] = {{"ru", "Russian", false}, {"en", "English", false}, {"", "English", false}, {"de", "English", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    LogCapture log;
    LocalLocale locale(c.option, false);  // a headless run: the device is not asked
    EXPECT_EQ(locale.CurrentLanguage(), c.language);
    EXPECT_EQ(!log.Errors().empty(), c.error);
  }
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
  EXPECT_EQ(changes, std::vector<std::string>{"Russian"});
}

}  // namespace
}  // namespace kf
