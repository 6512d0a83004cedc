#include "platform/render/RenderScaler.h"

#include <algorithm>
#include <cmath>

namespace kf {

RenderScaler::RenderScaler(float minScale, float maxScale) : min_(minScale), max_(maxScale), scale_(maxScale) {
  SetRange(minScale, maxScale);
}

void RenderScaler::SetRange(float minScale, float maxScale) {
  min_ = std::clamp(minScale, 0.1f, 1.0f);
  max_ = std::clamp(maxScale, min_, 1.0f);
  scale_ = std::clamp(scale_, min_, max_);
}

float RenderScaler::Frame(double seconds) {
  if (!(seconds > 0) || seconds > 0.25) return scale_;
  constexpr double kSlow = kPeriod * 1.12;
  sum_ += seconds;
  ++count_;
  slow_ += seconds > kSlow ? 1 : 0;
  sinceRaise_ += seconds;
  // Half a second of frames decides; a single long frame does not.
  if (sum_ < 0.5) return scale_;
  const double mean = sum_ / count_;
  const int frames = count_, slow = slow_;
  sum_ = 0;
  count_ = 0;
  slow_ = 0;
  if (mean > kSlow || slow * 8 > frames) {
    if (scale_ > min_) {
      scale_ = std::max(min_, scale_ - kStep);
      // Down again soon after a step up: that size was too much; wait longer next time.
      if (sinceRaise_ < 2.0) raiseWait_ = std::min(60.0, raiseWait_ * 2);
    }
    fastFor_ = 0;
  } else if (mean <= kPeriod * 1.05 && slow * 50 <= frames) {
    fastFor_ += 0.5;
    if (fastFor_ >= raiseWait_ && scale_ < max_) {
      scale_ = std::min(max_, scale_ + kStep);
      fastFor_ = 0;
      sinceRaise_ = 0;
    }
  } else {
    fastFor_ = 0;
  }
  // Whole tenths, so the scene image keeps its size between the steps.
  scale_ = std::round(scale_ * 100.0f) / 100.0f;
  return scale_;
}

}  // namespace kf
