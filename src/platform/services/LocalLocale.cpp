/*
 * Settles the interface language, keeps the player's choice and looks phrases up in per-language
 * tables. The constructor sets current_ without writing Prefs or raising the event; a later change
 * goes through SetLanguage, which does both where needed. Translate reads the table of current_,
 * and Table loads a language on first use and keeps it, so a table edited afterwards is not read
 * again by the same object.
 */
#include "platform/services/LocalLocale.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/assets/JsonFile.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"

namespace kf {

// The part before the first '_', '-' or '.' counts, in lower case: "RU-ru" becomes "ru" and gives
// "Russian", while "eng" matches nothing.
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
  // The array ends with an entry whose language is null; the codes are copied out because the
  // array is freed next.
  for (SDL_Locale* l = locales; l->language; ++l) out.emplace_back(l->language);
  SDL_free(locales);
  return out;
}

LocalLocale::LocalLocale(const std::string& option, bool askDevice) {
  if (!option.empty()) {
    const std::string name = NameOfCode(option);
    if (!name.empty()) current_ = name;
    else Log::Error("locale: the game is not made in \"", option, "\"; using English");
    // An option that names no known language still ends the search here, so current_ keeps its
    // initial "English".
    return;
  }
  // The player's own choice outranks the device's.
  const std::string kept = Prefs::GetString(kLanguageKey, "");
  if (!kept.empty()) {
    if (std::find(languages_.begin(), languages_.end(), kept) != languages_.end()) {
      current_ = kept;
      return;
    }
    Log::Error("locale: the kept language \"", kept, "\" is not one the game is made in; choosing afresh");
  }
  if (!askDevice) return;
  // Codes without a name are passed over: "fr", "ru", "en" gives Russian.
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
  // Kept even when it is already current: the choice was the player's.
  if (Prefs::GetString(kLanguageKey, "") != name) {
    Prefs::SetString(kLanguageKey, name);
    Prefs::Save();
  }
  if (name == current_) return true;
  // Set before the event, so a listener that calls Translate already gets the new language.
  current_ = name;
  changed_.Invoke(current_);
  return true;
}

bool LocalLocale::ParseTable(const std::string& text, const std::string& file, std::map<std::string, std::string>& out) {
  out.clear();
  std::string error;
  auto json = ParseJson(text, file, error);
  if (!json) {
    Log::Error("locale: ", error, "; its texts stay as authored");
    return false;
  }
  for (auto it = json->begin(); it != json->end(); ++it) {
    if (!it.value().is_string()) {
      Log::Error("locale: ", file, ": \"", it.key(), "\" is not a text; that phrase stays as authored");
      // The remaining phrases still load, and the result is still true.
      continue;
    }
    out[it.key()] = it.value().get<std::string>();
  }
  return true;
}

const std::map<std::string, std::string>& LocalLocale::Table(const std::string& language) const {
  auto it = tables_.find(language);
  if (it != tables_.end()) return it->second;
  // The entry is made before loading, so a missing or broken table stays as an empty one and is
  // neither loaded nor logged again.
  auto& table = tables_[language];
  const std::string name = "Localization/" + language;
  if (auto text = Resources::LoadText(name)) ParseTable(*text, "resources/" + name + ".json", table);
  else Log::Error("locale: no table resources/", name, ".json; its texts stay as authored");
  return table;
}

std::string LocalLocale::Translate(const std::string& name, const std::string& fallback) const {
  const auto& table = Table(current_);
  auto it = table.find(name);
  return it == table.end() ? fallback : it->second;
}

bool LocalLocale::HasTranslation(const std::string& language, const std::string& name) const {
  return Table(language).count(name) > 0;
}

}  // namespace kf
