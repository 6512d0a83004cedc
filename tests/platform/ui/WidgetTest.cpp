// Toggles and toggle groups, sliders, text fields.
#include "UiTestKit.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace kf::test {
namespace {

// Widgets are placed in canvas units but tapped in screen pixels. The 1920x1080 canvas fills a
// 1280x720 screen, so 1.5 units make one pixel, and an offset of 0 from the middle anchor lands on
// pixel (640, 360).
class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since MakeCanvas creates its object in the scene of the
    // engine started there.
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) {
    Toggle* tg = MakeWidget<Toggle>(canvas, "Lang" + std::to_string(i), {0.5f, 0.5f}, {-600.0f + 600 * i, 0}, {300, 150});
    tg->SetGroup(group);
    // The index is captured by value because the loop variable changes and is gone by the time the
    // callback runs.
    tg->onValueChanged.Add([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? " on" : " off")); });
    t.push_back(tg);
  }
  Step();  // all three were authored on: the group keeps one
  // This has to be an ASSERT: the next line reads element 0, which an empty list doesn't have.
  ASSERT_EQ(group->ActiveToggles().size(), 1u);
  Toggle* first = group->ActiveToggles()[0];
  // Drops whatever was reported while the group settled, so the count below covers the tap alone.
  events.clear();

  // Toggle 0 sits at 240 px, toggle 1 at 640, toggle 2 at 1040 (y 360).
  Toggle* target = first == t[1] ? t[2] : t[1];
  // The test doesn't assume which toggle stayed on. It taps one that is off: toggle 2 if toggle 1
  // is on, otherwise toggle 1.
  glm::vec2 at = target == t[1] ? glm::vec2(640, 360) : glm::vec2(1040, 360);
  Tap(at);
  EXPECT_TRUE(target->isOn());
  EXPECT_FALSE(first->isOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
  EXPECT_EQ(events.size(), 2u);  // one off, one on

  events.clear();
  Tap(at);  // tapping the one that is on cannot switch the group off
  EXPECT_TRUE(target->isOn());
  EXPECT_TRUE(events.empty());
  // The group's rule holds for a change made from code as well as for a tap.
  target->SetIsOn(false);
  EXPECT_TRUE(target->isOn());

  group->allowSwitchOff = true;
  Tap(at);
  EXPECT_FALSE(target->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, ToggleShowsItsCheckmarkExactlyWhileOn) {
  Toggle* tg = MakeWidget<Toggle>(canvas, "Sound", {0.5f, 0.5f}, {0, 0}, {200, 200});
  Image* check = MakeRect(&tg->gameObject().transform(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {100, 100})
                     ->gameObject().AddComponent<Image>();
  tg->graphic = check;
  Step();
  EXPECT_TRUE(check->enabled());
  Tap({640, 360});
  EXPECT_FALSE(tg->isOn());
  EXPECT_FALSE(check->enabled());
  // Silent means no callback, but the checkmark must still follow, and at once: no frame is
  // stepped before the check.
  tg->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->enabled());
}

TEST_F(WidgetTest, SliderClampsToItsRange) {
  Slider* s = MakeWidget<Slider>(canvas, "Health", {0.5f, 0.5f}, {0, 0}, {600, 60});
  std::vector<float> changes;
  s->onValueChanged.Add([&](float v) { changes.push_back(v); });
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  } cases[] = {
      {0, 5, true, 7, 5},       {0, 5, true, -2, 0},     {0, 5, true, 2.6f, 3}, {0, 5, false, 2.6f, 2.6f},
      {10, 20, false, 0, 10},   {0, 1, false, NAN, 0},
  };
  // One slider runs through all the cases, so each starts from the range and value the last one
  // left. Going from 0..5 to 10..20, the minimum stands above the old maximum until the next call.
  // NAN must end as the minimum.
  for (auto& c : cases) {
    s->SetMinValue(c.min);
    s->SetMaxValue(c.max);
    s->SetWholeNumbers(c.whole);
    // The value goes in last, so it meets the finished range and rounding: 2.6 becomes 3 with
    // whole numbers and stays 2.6 without.
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expect) << c.min << ".." << c.max << " set " << c.set;
  }
  // Shrinking the range under the value pulls the value in (health bar max drops).
  s->SetMinValue(0);
  s->SetMaxValue(5);
  s->SetWholeNumbers(true);
  s->SetValue(5);
  changes.clear();
  s->SetMaxValue(3);
  EXPECT_FLOAT_EQ(s->value(), 3);
  // Lowering the maximum reports the pulled-in value exactly once.
  EXPECT_EQ(changes, std::vector<float>{3});
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
  Slider* s = MakeWidget<Slider>(canvas, "Volume", {0.5f, 0.5f}, {0, 0}, {600, 60});  // 440..840 px
  RectTransform* fill = MakeRect(&s->gameObject().transform(), "Fill", {0, 0}, {0, 0}, {0, 0});
  fill->pivot = {0, 0};
  s->fillRect = fill;
  s->SetMaxValue(10);
  s->SetWholeNumbers(true);
  // 540 is 100 px into a 400 px track, so 0.25 of the range 0..10.
  Down({540, 360});  // a quarter along
  Step();
  EXPECT_FLOAT_EQ(s->value(), 3);  // 2.5 rounds up
  // The pointer is still down, so the drag goes on outside the slider's rect.
  Move({940, 360});                // past the end
  Step();
  Move({960, 360});
  Step();
  EXPECT_FLOAT_EQ(s->value(), 10);
  Up({960, 360});
  Step();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  s->SetValue(5);
  // The fill's right anchor is the value's share of the range, 5 / 10, and it moves without a
  // frame in between.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileFocused) {
  InputField* field = MakeWidget<InputField>(canvas, "Cheat", {0.5f, 0.5f}, {0, 0}, {600, 100});
  Text* label = MakeRect(&field->gameObject().transform(), "Text", {0.5f, 0.5f}, {0, 0}, {580, 90})
                    ->gameObject().AddComponent<Text>();
  field->textComponent = label;
  field->characterLimit = 6;
  std::string ended;
  field->onEndEdit.Add([&](const std::string& s) { ended = s; });
  auto type = [](const std::string& s) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.key = s;
    Input::Push(e);
  };
  type("ignored");  // not focused yet
  Step();
  EXPECT_EQ(field->text(), "");
  Tap({640, 360});
  EXPECT_TRUE(field->isFocused());
  // These letters take two bytes each in UTF-8, so a limit counted in bytes would leave only three
  // of them.
  type("Уровень 7");  // Cyrillic, cut at six code points, never mid-character
  Step();
  EXPECT_EQ(field->text(), "Уровен");
  InputEvent bs;
  bs.type = InputEvent::Type::KeyDown;
  bs.key = "Backspace";
  Input::Push(bs);
  Step();
  EXPECT_EQ(field->text(), "Урове");
  // The field covers about 440..840 by 327..393 px, well away from this point.
  Tap({100, 100});  // a tap elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "Урове");
  EXPECT_EQ(label->text, "Урове");
}

TEST_F(WidgetTest, LayoutGroupLinesUpChildrenAddedAtRunTime) {
  // A 1000x100 strip at the centre of the 1920x1080 canvas: x 460..1460 in canvas units.
  RectTransform* strip = MakeRect(canvas, "Stages", {0.5f, 0.5f}, {0, 0}, {1000, 100});
  auto* row = strip->gameObject().AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  row->padding = {10, 0, 10, 0};
  std::vector<RectTransform*> icons;
  for (int i = 0; i < 3; ++i) icons.push_back(MakeRect(strip, "Icon", {0, 0}, {0, 0}, {100, 60}));
  Step();
  auto canvasX = [&](RectTransform* rt) { return rt->screenCenter().x * 1.5f; };  // 1280 px -> 1920 units
  // Centred: 340 units wide in all, from 790 to 1130.
  EXPECT_NEAR(canvasX(icons[0]), 840, 0.01f);
  // Each centre is 120 units after the last, an icon's 100 plus the spacing of 20, starting from
  // 790 + 50.
  EXPECT_NEAR(canvasX(icons[1]), 960, 0.01f);
  EXPECT_NEAR(canvasX(icons[2]), 1080, 0.01f);
  row->childAlignment = TextAnchor::MiddleLeft;
  icons[1]->gameObject().SetActive(false);  // hidden icons leave no gap
  Step();
  EXPECT_NEAR(canvasX(icons[0]), 460 + 10 + 50, 0.01f);
  // The third icon takes the second slot, at 640 units.
  EXPECT_NEAR(canvasX(icons[2]), 460 + 10 + 100 + 20 + 50, 0.01f);
  // Middle alignment also centres vertically: a 60-unit icon held to the top or bottom of the
  // 100-unit strip would be 20 units off.
  EXPECT_NEAR(icons[2]->screenCenter().y, 360, 0.01f);
}

}  // namespace
}  // namespace kf::test
