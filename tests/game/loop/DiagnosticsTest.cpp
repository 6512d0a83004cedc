// The developer diagnostics (--dev): the frame counter, the error list fed by
// the log (also from other threads), the level and stage switch, the pulsing
// scale; without --dev none of them shows or listens.
#include <thread>

#include "LoopFixture.h"
#include "core/ChangedLevel.h"
#include "core/FileSystem.h"
#include "platform/log/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/DiagnosticUI.h"
#include "ui/ErrorLogUI.h"
#include "ui/Scale.h"

namespace kf::test {
namespace {

class DiagnosticsTest : public LoopTest {
 protected:
  void Build(bool dev) {
    EngineOptions o = engine->options();
    // Has to be set before BuildLevel, since the diagnostics come up with the scene.
    o.dev = dev;
    engine->SetOptions(o);
    BuildLevel(R"(,{"name":"Menu","template":"LevelMenu"})");
    Step();
  }
};

TEST_F(DiagnosticsTest, WithoutDevNothingShowsAndTheLogHasNoListener) {
  Build(false);
  for (Component* c : std::initializer_list<Component*>{FindObjectOfType<DiagnosticUI>(true), FindObjectOfType<ErrorLogUI>(true),
                                                        FindObjectOfType<ChangedLevel>(true)}) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->gameObject().activeInHierarchy()) << c->gameObject().name;
  }
  // The list was switched off before it could register itself, so there is no instance to receive
  // errors.
  EXPECT_EQ(ErrorLogUI::Singleton, nullptr);
}

TEST_F(DiagnosticsTest, TheCounterShowsTheFramesOfEachSecond) {
  Build(true);
  auto* fps = FindObjectOfType<DiagnosticUI>();
  ASSERT_TRUE(fps && fps->fpsText);
  // The two frames beyond the second already belong to the next count, which is why count() may be
  // up to 2 below.
  Step(62);  // just past a second at 60 frames a second
  EXPECT_EQ(fps->fpsText->text.rfind("FPS: ", 0), 0u);
  // The prefix "FPS: " is five characters long, so "FPS: 60" gives 60.
  const int shown = std::stoi(fps->fpsText->text.substr(5));
  EXPECT_NEAR(shown, 60, 2);
  EXPECT_LT(fps->count(), 3) << "the count starts again";
}

TEST_F(DiagnosticsTest, ErrorsFromAnyThreadAreListedUnderTheTitle) {
  Build(true);
  ErrorLogUI* list = ErrorLogUI::Singleton;
  ASSERT_TRUE(list && list->text);
  Log::Info("not an error");
  Log::Error("first fault");
  // Joined at once, so this entry is sure to come after "first fault".
  std::thread([] { Log::Error("fault on the ad thread"); }).join();
  // Lets the entries, including the one from the other thread, reach the text before it is read.
  Step(2);
  const std::string& shown = list->text->text;
  EXPECT_EQ(shown.rfind("Error log: \n", 0), 0u) << shown;
  const std::string tail = "first fault\nfault on the ad thread\n";
  // Stops here if the text is too short; the subtraction below would otherwise wrap round.
  ASSERT_GE(shown.size(), tail.size());
  // Just the end is compared, so errors logged earlier, while the scene was built, do not disturb
  // the check.
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail) << "one entry a line, in order";
  // 100 more entries on top of those above still leave 40.
  for (int i = 0; i < 100; ++i) list->ReportError("again");
  EXPECT_EQ(list->errors().size(), 40u) << "a logging loop cannot grow it without end";
  const std::string e = ErrorLogUI::ConvertExceptionToString(std::runtime_error("broken"));
  EXPECT_NE(e.find(" broken\n"), std::string::npos);
}

TEST_F(DiagnosticsTest, TheLevelSwitchLoadsAStageOrWritesTheLevelAndIgnoresOtherText) {
  Build(true);
  auto* sw = FindObjectOfType<ChangedLevel>(true);  // it lives with the play-mode controls
  ASSERT_TRUE(sw && sw->stageInput && sw->levelInput);
  struct Case {
    const char* text;
    // Spaces around a number are accepted, while other characters, empty text and a number without
    // a stage are not.
    int stage;  // -1: nothing changes
  } cases[] = {{"3", 3}, {" 5 ", 5}, {"x3", -1}, {"", -1}, {"99", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Rejected texts are compared with the stage reached so far: "x3", "" and "99" all have to
    // leave stage 5, loaded by " 5 ", in place.
    const int before = level->CurrStageNumber();
    sw->stageInput->SetText(c.text);
    sw->ChangeStage();
    Step(1);
    const int want = c.stage < 0 ? before : c.stage;
    EXPECT_EQ(level->CurrStageNumber(), want);
    ASSERT_TRUE(level->CurrentStage());
  }
  sw->levelInput->SetText("two");
  EXPECT_FALSE(sw->ChangeLevel()) << "a level text that is not a number fails";
  sw->levelInput->SetText("2");
  EXPECT_TRUE(sw->ChangeLevel());
  // The level is written with stage 0, so the next start begins at its opening.
  EXPECT_EQ(FileSystem::LoadFile(), (GameFile{2, 0}));
}

TEST_F(DiagnosticsTest, TheScalePulsesInRealTime) {
  GameObject* go = Create("Pulse");
  auto* s = go->AddComponent<Scale>();
  s->_scaleFrom = Vec3(1.0f);
  s->_scaleTo = Vec3(2.0f);
  // At speed 1 the way from 1 to 2 takes one second, so 30 steps reach 1.5.
  s->_scaleSpeed = 1.0f;
  Step(30);  // half a second: half way up
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 0.05f);
  Step(60);  // one and a half seconds: half way down again
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 0.05f);
  // Two seconds in all, one up and one down, so the pulse is back at its starting size.
  Step(30);
  EXPECT_NEAR(go->transform().localScale().x, 1.0f, 0.05f);
}

}  // namespace
}  // namespace kf::test
