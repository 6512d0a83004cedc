#pragma once
// Pages of a shop: one page object shown at a time, changed by arrow buttons
// or by a swipe over the page area. A swipe is a drag whose travel from the
// press is longer than swipeThreshold times the screen width; a finger moving
// left goes to the next page. Taps on the cells still reach their buttons; a
// drag cancels the press, so a swipe never also taps a cell.
#include "platform/assets/Fields.h"
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"

namespace kf {

class Button;
class GameObject;

enum class SwipeDir { Left = 0, Right = 1 };

class PageView final : public Component, public IPointerHandler {
 public:
  std::vector<Ref<GameObject>> pages;
  Ref<Button> prevButton, nextButton;
  float swipeThreshold = 0.04f;  // fraction of the screen width
  // When off, swipes only raise onSwipe and the owner changes pages itself.
  bool changePageOnSwipe = true;

  Event<SwipeDir> onSwipe;       // Right: towards the next page
  Event<int> onPageChanged;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  int currentPage() const { return current_; }
  int pageCount() const { return static_cast<int>(pages.size()); }
  // Out-of-range indices are ignored.
  void SetPage(int index);
  void NextPage() { SetPage(current_ + 1); }
  void PrevPage() { SetPage(current_ - 1); }

  unsigned HandledPointerEvents() const override { return kPointerDrag; }
  void OnBeginDrag(PointerEventData&) override {}
  void OnEndDrag(PointerEventData& d) override;

 private:
  void Show();
  int current_ = 0;
  EventToken prevToken_ = 0, nextToken_ = 0;
};

}  // namespace kf

KF_ENUM_NAMES(kf::SwipeDir, "Left", "Right")
