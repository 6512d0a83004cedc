/*
 * Registers Door as a component; its behaviour comes from Shatterable.
 */
#include "enemies/Door.h"

#include "platform/assets/ComponentRegistry.h"

namespace kf {
KF_REGISTER_COMPONENT(Door);
}  // namespace kf
