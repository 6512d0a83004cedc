/*
 * Scaling by the frame's time keeps the spin independent of frame rate: 90 degrees per second over
 * 0.02 s turns 1.8 degrees.
 */
#include "enemies/Rotation.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace kf {

KF_REGISTER_COMPONENT(Rotation);

void Rotation::Describe(FieldVisitor& f) { f("RotationVec", RotationVec); }

void Rotation::Update() { transform().Rotate(RotationVec * Time::deltaTime()); }

}  // namespace kf
