/*
 * Shows one page of a list at a time and changes it on arrow clicks and swipes. Clicks, and swipes
 * when changePageOnSwipe is on, end in SetPage, which checks the index, stores it, lets Show
 * switch the pages and arrows, then raises onPageChanged if the index is new. Awake hooks the
 * arrows and OnDestroy unhooks them by the stored tokens.
 */
#include "platform/ui/PageView.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"

namespace kf {

KF_REGISTER_COMPONENT(PageView);
KF_REGISTER_COMPONENT(EventTrigger);

void EventTrigger::Describe(FieldVisitor& f) { f("handleDrag", handleDrag); }

void PageView::Describe(FieldVisitor& f) {
  f("pages", pages);
  f("prevButton", prevButton);
  f("nextButton", nextButton);
  f("swipeThreshold", swipeThreshold);
  f("changePageOnSwipe", changePageOnSwipe);
  f("currentPage", current_);
}

void PageView::Awake() {
  if (Button* b = prevButton.get()) prevToken_ = b->onClick.Add([this] { PrevPage(); });
  if (Button* b = nextButton.get()) nextToken_ = b->onClick.Add([this] { NextPage(); });
}

// The click handlers capture this, so a button that outlives the view must not keep them.
void PageView::OnDestroy() {
  if (Button* b = prevButton.get()) b->onClick.Remove(prevToken_);
  if (Button* b = nextButton.get()) b->onClick.Remove(nextToken_);
}

void PageView::Start() {
  // The authored page may not fit the list. The first Show raises no onPageChanged.
  if (current_ < 0 || current_ >= pageCount()) current_ = 0;
  Show();
}

void PageView::SetPage(int index) {
  if (index < 0 || index >= pageCount()) return;
  bool changed = index != current_;
  current_ = index;
  Show();
  if (changed) onPageChanged.Invoke(current_);
}

void PageView::Show() {
  for (int i = 0; i < pageCount(); ++i)
    if (GameObject* p = pages[i].get()) p->SetActive(i == current_);
  // Arrows: none left of the first page, none right of the last.
  if (Button* b = prevButton.get()) b->gameObject().SetActive(current_ > 0);
  if (Button* b = nextButton.get()) b->gameObject().SetActive(current_ < pageCount() - 1);
}

void PageView::OnEndDrag(PointerEventData& d) {
  glm::vec2 travel = d.pressPosition - d.position;
  // With a threshold of 0.04 on a screen 1920 wide, travel up to 76.8 is ignored.
  if (glm::length(travel) <= swipeThreshold * static_cast<float>(Screen::width())) return;
  // The finger moved left (travel.x >= 0): the next page comes in from the right.
  SwipeDir dir = travel.x >= 0 ? SwipeDir::Right : SwipeDir::Left;
  // Raised on the last page too, where SetPage then ignores the step.
  onSwipe.Invoke(dir);
  if (changePageOnSwipe) SetPage(current_ + (dir == SwipeDir::Right ? 1 : -1));
}

}  // namespace kf
