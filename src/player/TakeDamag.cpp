/*
 * Makes TakeDamag known to the component registry; its behaviour is inline.
 */
#include "player/TakeDamag.h"

#include "platform/assets/ComponentRegistry.h"

namespace kf {
KF_REGISTER_COMPONENT(TakeDamag);
}  // namespace kf
