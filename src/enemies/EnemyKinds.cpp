// Registration of the enemy kinds that add no behaviour of their own.
#include "enemies/EnemySoldier.h"
#include "platform/assets/ComponentRegistry.h"

namespace kf {

KF_REGISTER_COMPONENT(EnemySoldier);

}  // namespace kf
