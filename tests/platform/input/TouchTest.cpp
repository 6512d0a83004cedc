// Touches from an input script: phases, finger ids, and the multi-touch switch
// (the aim uses only the first finger).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "support/TestEngine.h"

namespace kf::test {
namespace {

class TouchTest : public EngineTest {
 protected:
  // Runs the script for `frames` frames, recording "finger:phase" per frame.
  std::vector<std::string> Run(const std::string& text, int frames) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, error)) << error;
    std::vector<std::string> seen;
    // Frames count from 1, as in the scripts. Feed has to come before Step so that the events take
    // effect in the same frame that is then read.
    for (int f = 1; f <= frames; ++f) {
      script.Feed(f, 0);
      Step();
      std::string s;
      for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        // Indexed by the numeric value of the phase, so the letters must stay in the order of that
        // enum.
        static const char* kPhase[] = {"B", "M", "S", "E", "C"};
        // Appended piece by piece: a chain of + trips GCC 12's -Wrestrict at -O3.
        if (!s.empty()) s += ' ';
        s += std::to_string(t.fingerId);
        s += kPhase[int(t.phase)];
      }
      // A frame without touches is recorded as an empty string, which keeps the list's index equal
      // to the frame number minus one.
      seen.push_back(s);
    }
    return seen;
  }
  // Finger 0 goes down, finger 1 joins, finger 0 lifts while 1 keeps moving.
  const std::string twoFingers = R"({"frame": 1, "do": "down", "x": 100, "y": 100, "finger": 0}
{"frame": 2, "do": "down", "x": 900, "y": 300, "finger": 1}
{"frame": 3, "do": "move", "x": 120, "y": 100, "finger": 0}
{"frame": 4, "do": "up", "x": 120, "y": 100, "finger": 0}
{"frame": 5, "do": "move", "x": 950, "y": 300, "finger": 1}
{"frame": 6, "do": "up", "x": 950, "y": 300, "finger": 1})";
};

TEST_F(TouchTest, BothFingersWithMultiTouchOn) {
  Input::SetMultiTouchEnabled(true);
  // A finger with no event in a frame still shows as S: finger 0 in frame 2, finger 1 in frames 3
  // and 4. A lifted finger shows E for one frame and is gone in the next, hence the empty seventh
  // entry.
  EXPECT_EQ(Run(twoFingers, 7), (std::vector<std::string>{"0B", "0S 1B", "0M 1S", "0E 1S", "1M", "1E", ""}));
}

TEST_F(TouchTest, OnlyTheFirstFingerWithMultiTouchOff) {
  // "First" means the first to go down, not the lowest id: the second script uses finger 1 alone,
  // and it is reported.
  Input::SetMultiTouchEnabled(false);
  // Finger 1 never shows up, not even after finger 0 lifts.
  EXPECT_EQ(Run(twoFingers, 7), (std::vector<std::string>{"0B", "0S", "0M", "0E", "", "", ""}));
  // Once every finger is up, the next first finger acts again.
  EXPECT_EQ(Run(R"({"frame": 1, "do": "down", "x": 10, "y": 10, "finger": 1}
{"frame": 2, "do": "up", "x": 10, "y": 10, "finger": 1})",
                3),
            (std::vector<std::string>{"1B", "1E", ""}));
}

TEST_F(TouchTest, TouchPositionsAreBottomLeftPixels) {
  // Only one frame is run, so the touch is still down when it is read below.
  Run(R"({"frame": 1, "do": "down", "x": 100, "y": 20, "finger": 2})", 1);
  ASSERT_EQ(Input::touchCount(), 1);
  // Script y counts down from the top while touch y counts up from the bottom; x is unchanged.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 700));  // 720 - 20
}

TEST_F(TouchTest, ScriptedTextIsTypedForOneFrame) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"frame": 1, "do": "text", "text": "Жёлтый"})", error)) << error;
  script.Feed(1, 0);
  Step();
  EXPECT_EQ(Input::inputString(), "Жёлтый");
  // Frame 2 has no steps, but feeding and stepping it must still clear the text typed in frame 1.
  script.Feed(2, 0);
  Step();
  EXPECT_EQ(Input::inputString(), "");
  // A text step without its text is refused while parsing, before any frame runs.
  EXPECT_FALSE(script.Parse(R"({"frame": 1, "do": "text"})", error));
  EXPECT_NE(error.find("needs \"text\""), std::string::npos) << error;
}

TEST(InputScriptTest, EveryMalformedLineIsRefusedWithItsNumber) {
  // Each case pairs a bad line with a fragment of its message. The large numbers test range, not
  // syntax: 99999999999 does not fit a 32-bit integer, and 18446744073709551615 is the largest
  // unsigned 64-bit value, too big for a signed one.
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {R"({"frame": 1, "do": "down", "x": 1, "y": 2, "finger": "x"})", "\"finger\" must be a whole number"},
      {R"({"frame": 1, "do": "down", "x": 1, "y": 2, "finger": 1.5})", "\"finger\""},
      {R"({"frame": 1, "do": "down", "x": 1, "y": 2, "finger": 99999999999})", "\"finger\""},
      {R"({"frame": 18446744073709551615, "do": "quit"})", "\"frame\" must be"},
      {R"({"frame": -3, "do": "quit"})", "\"frame\" must be"},
      {R"({"frame": "1", "do": "quit"})", "\"frame\" must be"},
      {R"({"t": -1, "do": "quit"})", "\"t\" must be"},
      {R"({"frame": 1, "do": "down", "x": "left", "y": 2})", "\"x\" and \"y\""},
      {R"({"frame": 1, "do": "down", "x": 1})", "\"x\" and \"y\""},
      {R"({"frame": 1, "do": "key", "key": 5})", "needs \"key\""},
      {R"({"frame": 1, "do": 7})", "needs \"do\""},
      {R"({"frame": 1, "do": "fly"})", "unknown action"},
      {R"({"frame": 1, "do": "clock"})", "needs \"at\""},
      {R"([1, 2])", "expected a JSON object"},
      {R"({"frame": 1, "do": "quit")", "not valid JSON"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    // The comment and the blank line are skipped but still counted, so the bad line is number 3.
    EXPECT_FALSE(script.Parse(std::string("# a comment\n\n") + c.line, error)) << c.line;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the line number.
    EXPECT_EQ(error.rfind("input script line 3", 0), 0u) << c.line << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << ": " << error;
    // A refused script must leave no steps behind that could be played by mistake.
    EXPECT_TRUE(script.steps().empty());
  }
}

TEST(InputScriptTest, AFolderIsNoScript) {
  InputScript script;
  std::string error;
  // On Linux a directory can be opened like a file and fail only when read, so a check on opening
  // alone could take it for an empty script.
  EXPECT_FALSE(script.LoadFile(std::filesystem::temp_directory_path().string(), error));
  EXPECT_NE(error.find("cannot read input script"), std::string::npos) << error;
}

TEST_F(TouchTest, ARecordedSessionReplaysAsTheSameEvents) {
  // Played: a mouse drag, a touch, keys, text; then written out and read back.
  const std::string played = R"({"frame": 1, "do": "down", "x": 100.25, "y": 20.7}
{"frame": 2, "do": "move", "x": 300, "y": 419.3}
{"frame": 3, "do": "up", "x": 300, "y": 419.3}
{"frame": 3, "do": "down", "x": 5, "y": 6, "finger": 2}
{"frame": 4, "do": "key", "key": "Escape"}
{"frame": 5, "do": "text", "text": "Жёлтый \"q\""})";
  // Plays a script and returns the events applied in each frame. Both runs use it, so they differ
  // only in their script; the recording run also passes a list to fill with script lines.
  auto session = [&](InputScript& script, std::vector<std::string>* lines) {
    std::vector<std::vector<InputEvent>> frames;
    // Runs past the last scripted frame, 5, so stray events after the end would show up as well.
    for (long long f = 1; f <= 7; ++f) {
      script.Feed(f, 0);
      Step();
      frames.push_back(Input::appliedThisFrame());
      if (lines)
        for (auto& e : Input::appliedThisFrame()) lines->push_back(InputScript::LineFor(f, e));
    }
    // Clears the input state so the replay starts from the same point as the first run.
    Input::Reset();
    return frames;
  };
  InputScript first;
  std::string error;
  ASSERT_TRUE(first.Parse(played, error)) << error;
  std::vector<std::string> recorded;
  // Also fills recorded as a side effect, so it has to run before the text is put together.
  const auto original = session(first, &recorded);
  std::string text;
  for (auto& l : recorded) text += l + "\n";
  InputScript replay;
  ASSERT_TRUE(replay.Parse(text, error)) << error << "\n" << text;
  const auto again = session(replay, nullptr);
  // The sizes are asserted before any indexing, here and for each frame, because the loops use the
  // original's counts to index the replay.
  ASSERT_EQ(again.size(), original.size());
  for (std::size_t f = 0; f < original.size(); ++f) {
    ASSERT_EQ(again[f].size(), original[f].size()) << "frame " << f + 1 << "\n" << text;
    for (std::size_t i = 0; i < original[f].size(); ++i) {
      EXPECT_EQ(again[f][i].type, original[f][i].type);
      EXPECT_EQ(again[f][i].position, original[f][i].position) << "frame " << f + 1;  // exact, not near
      // Relies on the touch types lying next to each other in the enum. For other events the
      // finger is not compared.
      if (original[f][i].type >= InputEvent::Type::TouchDown && original[f][i].type <= InputEvent::Type::TouchUp) {
        EXPECT_EQ(again[f][i].finger, original[f][i].finger);
      }
      EXPECT_EQ(again[f][i].key, original[f][i].key);
    }
  }
}

TEST(InputScriptTest, ClockStepsSetTheClockOfTheirFrame) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"frame": 1, "do": "clock", "at": 0}
{"frame": 2, "do": "clock", "at": 0.0171234567890123}
{"frame": 2, "do": "down", "x": 1, "y": 1})",
                           error))
      << error;
  // A missing clock turns into -1, which fails the comparison instead of reading an empty
  // optional.
  EXPECT_EQ(script.ClockAt(1).value_or(-1), 0.0);
  script.Feed(1, 0);
  // Asked before frame 2 is fed, so the clock can be known ahead of that frame's events. The
  // comparison is exact: the value needs double precision, and a float on the way would change it.
  EXPECT_EQ(script.ClockAt(2).value_or(-1), 0.0171234567890123);
  // A frame without a clock step gives nothing; the time of frame 2 is not carried forward.
  EXPECT_FALSE(script.ClockAt(3));
}

}  // namespace
}  // namespace kf::test
