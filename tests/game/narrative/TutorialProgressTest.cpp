// The stored first-time tutorial flag as the composition root registers it:
// what each stored text reads as, that reading writes nothing, and that
// completing it is stored and flushed at once.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "narrative/ITutorial.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

namespace kf::test {
namespace {

class TutorialProgressTest : public GameTest {
 protected:
  ITutorial* Tutorial() { return services().Ref<ITutorial>().get(); }
};

TEST_F(TutorialProgressTest, EachStoredTextReadsAsDueOrDone) {
  struct Case {
    const char* stored;  // null: no value
    bool due;
    bool logged;
  };
  const Case cases[] = {
      {nullptr, true, false}, {"True", true, false},  {"true", true, false},   {"TRUE", true, false},
      {"False", false, false}, {"false", false, false}, {"FALSE", false, false}, {"", true, true},
      {"0", true, true},       {"Falsee", true, true},  {"no", true, true},
  };
  ASSERT_TRUE(Tutorial());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::string("\"") + c.stored + "\"" : "missing");
    Prefs::DeleteKey("NeedFTUE");
    if (c.stored) Prefs::SetString("NeedFTUE", c.stored);
    LogCapture log;
    EXPECT_EQ(Tutorial()->NeedFTUE(), c.due);
    EXPECT_EQ(log.Contains("neither True nor False", LogLevel::Error), c.logged);
    EXPECT_EQ(Prefs::HasKey("NeedFTUE"), c.stored != nullptr) << "reading writes nothing";
    if (c.stored) {
      EXPECT_EQ(Prefs::GetString("NeedFTUE"), c.stored) << "a garbled value is left for the tutorial's end";
    }
  }
}

TEST_F(TutorialProgressTest, CompletingIsStoredAndFlushedAtOnce) {
  ASSERT_TRUE(Tutorial());
  Prefs::SetString("NeedFTUE", "garbage");
  Tutorial()->SetNeedFTUE(false);
  EXPECT_FALSE(Tutorial()->NeedFTUE());
  EXPECT_EQ(Prefs::GetString("NeedFTUE"), "False");
  EXPECT_FALSE(prefs->dirty()) << "flushed, not left for a later save";
}

}  // namespace
}  // namespace kf::test
