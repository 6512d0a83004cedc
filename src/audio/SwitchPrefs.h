#pragma once
// The stored form of the player's on/off switches (sound, music, vibration):
// "True" or "False", read in any case, on while missing. A stored value that
// is neither is logged as an error and reads as on, so a damaged setting never
// silences the game for good; the next flip of the switch writes it afresh.
#include <string>

namespace kf {

bool ReadSwitch(const std::string& key);
// Stores "True" or "False" and flushes at once.
void WriteSwitch(const std::string& key, bool on);

}  // namespace kf
