/*
 * Turns a stored preference into an on/off switch and back, falling back to on when reading.
 */
#include "audio/SwitchPrefs.h"

#include <cctype>

#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

namespace kf {

bool ReadSwitch(const std::string& key) {
  if (!Prefs::HasKey(key)) return true;
  std::string v = Prefs::GetString(key, "True");
  // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
  // cast.
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "true") return true;
  if (v == "false") return false;
  Log::Error("the stored switch \"", key, "\" is \"", Prefs::GetString(key), "\", not True or False; it reads as on");
  return true;
}

void WriteSwitch(const std::string& key, bool on) {
  Prefs::SetBool(key, on);
  Prefs::Save();
}

}  // namespace kf
