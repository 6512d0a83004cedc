#include "narrative/TutorialFinger.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(TutorialFinger);

void TutorialFinger::Describe(FieldVisitor& f) {
  f("Hand", Hand);
  f("Direction", Direction);
  f("Travel", Travel);
  f("Period", Period);
}

void TutorialFinger::Awake() {
  GameObject* hand = Hand.get();
  if (!hand) return;
  rect_ = RectTransform::Of(*hand);
  if (rect_)
    restUi_ = rect_->anchoredPosition;
  else
    rest_ = hand->transform().localPosition();
  haveRest_ = true;
}

void TutorialFinger::OnEnable() {
  shownAt_ = Time::unscaledTime();
  phase_ = 0;
  Place();
}

void TutorialFinger::Update() {
  const double period = Period > 0.05f ? Period : 0.05;
  const double t = std::fmod(Time::unscaledTime() - shownAt_, period) / period;
  // 0 -> 1 -> 0 over one period, easing at both ends.
  phase_ = static_cast<float>(0.5 - 0.5 * std::cos(t * 2.0 * 3.14159265358979));
  Place();
}

void TutorialFinger::Place() {
  GameObject* hand = Hand.get();
  if (!hand || !haveRest_) return;
  const glm::vec2 len = glm::length(Direction) > 0 ? glm::normalize(Direction) : glm::vec2(0, -1);
  const glm::vec2 off = len * (Travel * phase_);
  if (rect_)
    rect_->anchoredPosition = restUi_ + off;
  else
    hand->transform().SetLocalPosition(rest_ + glm::vec3(off, 0.0f));
}

}  // namespace kf
