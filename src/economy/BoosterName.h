#pragma once
// The three single-use boosters; the numbers are stored and reported.
#include "platform/assets/Fields.h"

namespace kf {

enum class BoosterName { Hammer = 0, MedKit = 1, Shield = 2 };
inline constexpr BoosterName kAllBoosterNames[] = {BoosterName::Hammer, BoosterName::MedKit, BoosterName::Shield};
const char* BoosterNameText(BoosterName n);

}  // namespace kf

KF_ENUM_NAMES(kf::BoosterName, "Hammer", "MedKit", "Shield")
