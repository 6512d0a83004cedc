#pragma once
// A slider: a value between minValue and maxValue (whole numbers optional),
// shown by stretching fillRect and placing handleRect; dragging or pressing on
// it sets the value. The value is always kept inside the range: setting it,
// or moving the range under it, clamps.
#include "platform/assets/Fields.h"
#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace kf {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  Event<float> onValueChanged;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void LateUpdate() override;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  float value() const { return value_; }
  float normalizedValue() const;
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool w);
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);
  // Places the fill and the handle for the current value.
  void UpdateVisuals();

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerDrag; }
  void OnPointerDown(PointerEventData& d) override;
  void OnDrag(PointerEventData& d) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(glm::vec2 screen);
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  bool whole_ = false;
};

}  // namespace kf

KF_ENUM_NAMES(kf::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
