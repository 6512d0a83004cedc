/*
 * Registers the pane as a component; its behaviour comes entirely from Shatterable.
 */
#include "enemies/Glass.h"

#include "platform/assets/ComponentRegistry.h"

namespace kf {
KF_REGISTER_COMPONENT(Glass);
}  // namespace kf
