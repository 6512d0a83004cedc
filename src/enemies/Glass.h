#pragma once
// A glass pane: shatters at a touch (see Shatterable).
#include "enemies/Shatterable.h"

namespace kf {

class Glass final : public Shatterable {};

}  // namespace kf
