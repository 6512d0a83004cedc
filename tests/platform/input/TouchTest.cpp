// Touches from an input script: phases, finger ids, and the multi-touch switch
// (the aim uses only the first finger).
#include <gtest/gtest.h>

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
    for (int f = 1; f <= frames; ++f) {
      script.Feed(f, 0);
      Step();
      std::string s;
      for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        static const char* kPhase[] = {"B", "M", "S", "E", "C"};
        // Appended piece by piece: a chain of + trips GCC 12's -Wrestrict at -O3.
        if (!s.empty()) s += ' ';
        s += std::to_string(t.fingerId);
        s += kPhase[int(t.phase)];
      }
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
  EXPECT_EQ(Run(twoFingers, 7), (std::vector<std::string>{"0B", "0S 1B", "0M 1S", "0E 1S", "1M", "1E", ""}));
}

TEST_F(TouchTest, OnlyTheFirstFingerWithMultiTouchOff) {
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
  Run(R"({"frame": 1, "do": "down", "x": 100, "y": 20, "finger": 2})", 1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 700));  // 720 - 20
}

TEST_F(TouchTest, ScriptedTextIsTypedForOneFrame) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"frame": 1, "do": "text", "text": "Жёлтый"})", error)) << error;
  script.Feed(1, 0);
  Step();
  EXPECT_EQ(Input::inputString(), "Жёлтый");
  script.Feed(2, 0);
  Step();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(script.Parse(R"({"frame": 1, "do": "text"})", error));
  EXPECT_NE(error.find("needs \"text\""), std::string::npos) << error;
}

}  // namespace
}  // namespace kf::test
