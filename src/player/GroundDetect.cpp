/*
 * Turns authored layer names into a bit mask once, then probes for ground with it on request.
 */
#include "player/GroundDetect.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "player/PhysicsBridge.h"

namespace kf {

KF_REGISTER_COMPONENT(GroundDetect);

void GroundDetect::Describe(FieldVisitor& f) {
  f("mask", maskLayers);
  f("point", point);
  f("radius", radius);
}

void GroundDetect::Awake() {
  // Rebuilt from zero, so bits given to SetMask before Awake are lost. Layer 8, for example, adds
  // 1 << 8 = 256.
  mask = 0;
  for (const auto& n : maskLayers) {
    const int l = Layers::NameToLayer(n);
    if (l >= 0) mask |= 1 << l;
    else Log::Error("GroundDetect on \"", gameObject().name, "\": unknown layer \"", n, "\" in its mask");
  }
}

bool GroundDetect::CheckDetect() const {
  const Vec3 p = point ? point->position() : transform().position();
  // With the default radius the capsule reaches 0.1 + 0.3 = 0.4 below the point.
  return PhysicsBridge::CheckCapsule(p, p - Vec3(0, ProbeDepth, 0), radius, mask);
}

}  // namespace kf
