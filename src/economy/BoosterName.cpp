/*
 * Gives each booster kind its text, and "Unknown" for a value outside the enumeration.
 */
#include "economy/BoosterName.h"

namespace kf {

const char* BoosterNameText(BoosterName n) {
  switch (n) {
    case BoosterName::Hammer: return "Hammer";
    case BoosterName::MedKit: return "MedKit";
    case BoosterName::Shield: return "Shield";
  }
  return "Unknown";
}

}  // namespace kf
