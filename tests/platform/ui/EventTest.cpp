// Taps, presses, drags and the "is the pointer over the interface" test.
#include "UiTestKit.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PageView.h"
#include "platform/ui/Text.h"

namespace kf::test {
namespace {

class EventTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // 300x150 canvas units in the middle: 540..740 x 310..410 on a 1280x720 screen.
    button = MakeWidget<Button>(canvas, "Button", {0.5f, 0.5f}, {0, 0}, {300, 150});
    button->onClick.Add([this] { ++clicks; });
  }
  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(EventTest, ScriptedClickOnTheButtonRaisesClickOnce) {
  // Script coordinates are window pixels from the top-left, like a screenshot.
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(R"({"frame": 2, "do": "down", "x": 640, "y": 360}
{"frame": 3, "do": "move", "x": 645, "y": 362}
{"frame": 4, "do": "up", "x": 645, "y": 362})",
                           error))
      << error;
  for (long long f = 1; f <= 10; ++f) {
    script.Feed(f, 0);
    Step();
  }
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ClickNeedsDownAndUpOnTheSameInteractableButton) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    bool interactable;
    int clicks;
  } cases[] = {
      {"tap inside", {600, 350}, {610, 355}, true, 1},
      {"pressed inside, released outside", {600, 350}, {100, 100}, true, 0},
      {"pressed outside, released inside", {100, 100}, {600, 350}, true, 0},
      {"not interactable", {600, 350}, {600, 350}, false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    button->interactable = c.interactable;
    Down(c.down);
    Step();
    Up(c.up);
    Step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(EventTest, PressOnTheButtonIsOverTheInterfaceAndEmptySpaceIsNot) {
  Down({640, 360});
  Step();
  // The mouse, and the same press seen as the first finger.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  Up({640, 360});
  Step();

  Down({100, 600});
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  Up({100, 600});
  Step();

  // A second finger on the button while the first is on the play area.
  Down({100, 600}, 0);
  Down({640, 360}, 1);
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // no such finger
}

TEST_F(EventTest, OnlyRaycastTargetsInBlockingGroupsCount) {
  // A label over empty space lets taps through; a hidden or non-blocking panel too.
  Text* label = MakeRect(canvas, "Label", {0, 0}, {200, 200}, {200, 100})->gameObject().AddComponent<Text>();
  label->text = "Score";
  EXPECT_EQ(EventSystem::Raycast({133, 133}), nullptr);
  label->raycastTarget = true;
  EXPECT_EQ(EventSystem::Raycast({133, 133}), label);

  auto* group = button->gameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::Raycast({640, 360}), nullptr);
  group->blocksRaycasts = true;
  button->gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::Raycast({640, 360}), nullptr);
  button->gameObject().SetActive(true);
  EXPECT_EQ(EventSystem::Raycast({640, 360}), button->gameObject().GetComponent<Image>());
}

TEST_F(EventTest, TopmostCanvasAndLastSiblingTakeTheTap) {
  Canvas* popup = MakeCanvas("Popup", 10);
  auto* cover = MakeWidget<Button>(popup, "Cover", {0.5f, 0.5f}, {0, 0}, {600, 600});
  int coverClicks = 0;
  cover->onClick.Add([&] { ++coverClicks; });
  Tap({640, 360});
  EXPECT_EQ(coverClicks, 1);
  EXPECT_EQ(clicks, 0);
  // Raycast all lists the cover first, then the button under it.
  auto all = EventSystem::RaycastAll({640, 360});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(&all[0]->gameObject(), &cover->gameObject());
  popup->gameObject().SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);

  // Same sorting order: the canvas made later is on top, and stays on top
  // when the earlier one is hidden and shown again.
  popup->sortingOrder = 0;
  popup->gameObject().SetActive(true);
  canvas->gameObject().SetActive(false);
  canvas->gameObject().SetActive(true);
  Tap({640, 360});
  EXPECT_EQ(coverClicks, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, DragEventsGoToTheNearestDragHandlerAndCancelTheClick) {
  auto* trigger = canvas->gameObject().AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->onBeginDrag.Add([&](PointerEventData&) { seen.push_back("begin"); });
  trigger->onDrag.Add([&](PointerEventData& d) { seen.push_back("drag " + std::to_string(int(d.delta.x))); });
  trigger->onEndDrag.Add([&](PointerEventData&) { seen.push_back("end"); });
  Down({600, 350});
  Step();
  Move({640, 350});  // 40 px: past the drag threshold
  Step();
  Move({660, 350});
  Step();
  Up({660, 350});
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag 40", "drag 20", "end"}));
  EXPECT_EQ(clicks, 0) << "a drag from the button must not also click it";
}

TEST_F(EventTest, PageViewSwipesPagesAndLetsTapsThrough) {
  RectTransform* area = MakeRect(canvas, "PageArea", {0.5f, 0.5f}, {0, 0}, {1800, 1000});
  area->gameObject().AddComponent<Image>()->color = {1, 1, 1, 0};
  auto* view = area->gameObject().AddComponent<PageView>();
  std::vector<Button*> cells;
  for (int i = 0; i < 3; ++i) {
    RectTransform* page = MakeRect(area, "Page" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {1800, 1000});
    view->pages.emplace_back(&page->gameObject());
    cells.push_back(MakeWidget<Button>(page, "Cell", {0.5f, 0.5f}, {0, 0}, {300, 300}));
  }
  button->gameObject().SetActive(false);
  int cellClicks = 0;
  for (Button* b : cells) b->onClick.Add([&] { ++cellClicks; });
  std::vector<SwipeDir> swipes;
  view->onSwipe.Add([&](SwipeDir d) { swipes.push_back(d); });
  Step();  // Start shows page 0
  EXPECT_TRUE(view->pages[0]->activeSelf());
  EXPECT_FALSE(view->pages[1]->activeSelf());

  auto swipe = [&](glm::vec2 from, glm::vec2 to) {
    Down(from);
    Step();
    Move((from + to) * 0.5f);
    Step();
    Move(to);
    Step();
    Up(to);
    Step();
  };
  swipe({800, 360}, {500, 360});  // finger left: next page
  EXPECT_EQ(view->currentPage(), 1);
  swipe({500, 360}, {800, 360});
  EXPECT_EQ(view->currentPage(), 0);
  swipe({800, 360}, {770, 360});  // 30 px < 4% of 1280: not a swipe
  EXPECT_EQ(view->currentPage(), 0);
  swipe({500, 360}, {800, 360});  // no page left of the first: ignored
  EXPECT_EQ(view->currentPage(), 0);
  EXPECT_EQ(swipes, (std::vector<SwipeDir>{SwipeDir::Right, SwipeDir::Left, SwipeDir::Left}));
  EXPECT_EQ(cellClicks, 0);
  Tap({640, 360});  // a plain tap still reaches the cell on the page
  EXPECT_EQ(cellClicks, 1);
}

TEST_F(EventTest, DestroyingTheButtonInItsOwnClickIsSafe) {
  button->onClick.Add([this] { Destroy(&button->gameObject()); });
  Tap({640, 360});
  Step();
  EXPECT_EQ(clicks, 1);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace kf::test
