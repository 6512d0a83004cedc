/*
 * Keeps the tutorial flag in the preference store as text, reading anything unclear as still due.
 */
#include "narrative/TutorialProgress.h"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

namespace kf {

namespace {

std::string Lower(std::string s) {
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool TutorialProgress::NeedFTUE() const {
  if (!Prefs::HasKey(Key)) return true;
  const std::string text = Prefs::GetString(Key, "True");
  const std::string v = Lower(text);
  if (v == "true") return true;
  if (v == "false") return false;
  // NeedFTUE may be called often; remembering the last bad text keeps repeated reads from filling
  // the log.
  if (text != loggedGarbage_) {
    loggedGarbage_ = text;
    Log::Error("prefs: \"", Key, "\" holds \"", text.substr(0, 40),
               "\", which is neither True nor False; the tutorial is treated as still due");
  }
  return true;
}

void TutorialProgress::SetNeedFTUE(bool need) {
  Prefs::SetString(Key, need ? "True" : "False");
  if (!Prefs::Save()) Log::Error("prefs: \"", Key, "\" could not be flushed now; it waits in memory for the next flush");
}

}  // namespace kf
