/*
 * Holds a number within a range and shows it by moving anchors. After Awake, value changes go
 * through Set, which clamps, stops if nothing changed, and otherwise stores, redraws and
 * optionally notifies. Presses and drags become a fraction of the track and take the same route
 * through SetNormalizedValue. LateUpdate redraws as well, which picks up changes to public fields
 * such as direction.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(Slider);

void Slider::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("fillRect", fillRect);
  f("handleRect", handleRect);
  f("direction", direction);
  f("minValue", min_);
  f("maxValue", max_);
  f("wholeNumbers", whole_);
  f("value", value_);
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = Clamp(value_);  // authored values obey the same rule
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  // The range may be given upside down, while std::clamp needs its lower bound first.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // A NaN would pass through std::clamp, as comparisons with it are false.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  // Works for an upside-down range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  // Compares after clamping, so asking for 12 on a slider already at its maximum of 10 raises no
  // event.
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  // Set returns early if the value still fits, yet its fraction has moved: 5 goes from 0.5 to 0.25
  // when the range 0 to 10 becomes 0 to 20.
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool w) {
  whole_ = w;
  Set(value_, true);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 mn = fill->anchorMin, mx = fill->anchorMax;
    // Changes the anchors on the sliding axis alone. RightToLeft at 0.3 fills from 0.7 to 1.
    mn[axis] = reverse ? 1.0f - t : 0.0f;
    mx[axis] = reverse ? 1.0f : t;
    fill->anchorMin = mn;
    fill->anchorMax = mx;
  }
  if (RectTransform* h = handleRect.get()) {
    float at = reverse ? 1.0f - t : t;
    glm::vec2 mn = h->anchorMin, mx = h->anchorMax;
    mn[axis] = mx[axis] = at;
    h->anchorMin = mn;
    h->anchorMax = mx;
  }
}

void Slider::SetFromPointer(glm::vec2 screen) {
  // The track is the fill's parent (the fill area), else the slider itself.
  RectTransform* track = nullptr;
  // The fill's own rect changes with the value, so it cannot serve as the track.
  if (RectTransform* f = fillRect.get()) track = f->parentRect();
  if (!track) track = gameObject().GetComponent<RectTransform>();
  glm::vec2 local;
  if (!track || !track->ScreenToLocal(screen, local)) return;
  UiRect r = track->rect();
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  if (r.size[axis] <= 0) return;
  // In a track from -100 to 100, a press at 50 gives 0.75, or 0.25 once reversed.
  float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& d) {
  Selectable::OnPointerDown(d);
  if (IsInteractable()) SetFromPointer(d.position);
}

void Slider::OnDrag(PointerEventData& d) {
  if (IsInteractable()) SetFromPointer(d.position);
}

}  // namespace kf
