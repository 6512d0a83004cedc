#include "platform/services/LocalLocale.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

namespace kf {

std::string LocalLocale::NameOfCode(const std::string& code) {
  std::string lang;
  for (char c : code) {
    if (c == '_' || c == '-' || c == '.') break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (lang == "en") return "English";
  if (lang == "ru") return "Russian";
  return "";
}

std::vector<std::string> LocalLocale::DeviceLanguageCodes() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (SDL_Locale* l = locales; l->language; ++l) out.emplace_back(l->language);
  SDL_free(locales);
  return out;
}

LocalLocale::LocalLocale(const std::string& option, bool askDevice) {
  if (!option.empty()) {
    const std::string name = NameOfCode(option);
    if (!name.empty()) current_ = name;
    else Log::Error("locale: the game is not made in \"", option, "\"; using English");
    return;
  }
  if (!askDevice) return;
  for (const auto& code : DeviceLanguageCodes()) {
    const std::string name = NameOfCode(code);
    if (!name.empty()) {
      current_ = name;
      return;
    }
  }
}

bool LocalLocale::SetLanguage(const std::string& name) {
  if (std::find(languages_.begin(), languages_.end(), name) == languages_.end()) {
    Log::Error("locale: the game is not made in \"", name, "\"");
    return false;
  }
  if (name == current_) return true;
  current_ = name;
  changed_.Invoke(current_);
  return true;
}

}  // namespace kf
