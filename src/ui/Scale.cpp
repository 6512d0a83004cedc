/*
 * Swings the object's scale between _scaleFrom and _scaleTo without end, on unscaled time, so a
 * changed time scale does not affect it.
 */
#include "ui/Scale.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(Scale);

void Scale::Describe(FieldVisitor& f) {
  f("_scaleFrom", _scaleFrom);
  f("_scaleTo", _scaleTo);
  f("_scaleSpeed", _scaleSpeed);
}

void Scale::Update() {
  // Ping-pong between 0 and 1.
  const double t = Time::unscaledTime() * static_cast<double>(_scaleSpeed);
  // One full cycle spans 2: a t of 1.5 gives 0.5, halfway back.
  const double m = std::fmod(std::fabs(t), 2.0);
  const float f = static_cast<float>(m <= 1.0 ? m : 2.0 - m);
  transform().SetLocalScale(_scaleFrom + (_scaleTo - _scaleFrom) * f);
}

}  // namespace kf
