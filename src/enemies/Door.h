#pragma once
// A door: bursts open at a touch, as glass does (see Shatterable).
#include "enemies/Shatterable.h"

namespace kf {

class Door final : public Shatterable {};

}  // namespace kf
