#pragma once
// The language at start: the command line's (--lang en|ru) if given, else the
// one the player chose last (Prefs "Language"), else the first of the device's
// preferred languages (SDL) that the game is made in, else English. Headless
// runs never ask the device, so a script replays the same on every machine.
//
// Translations: one table per language, assets/resources/Localization/<Language>.json,
// an object of phrase name -> text that a translator edits. A table that does
// not parse is logged once and leaves every phrase at its fallback (the
// authored English text), so a broken file never blanks the interface.
#include <map>
#include <string>
#include <vector>

#include "platform/services/LocaleService.h"

namespace kf {

class LocalLocale final : public LocaleService {
 public:
  // `option` is the command line's code ("en", "ru" or empty).
  LocalLocale(const std::string& option, bool askDevice);

  const std::string& CurrentLanguage() const override { return current_; }
  bool SetLanguage(const std::string& name) override;
  const std::vector<std::string>& Languages() const override { return languages_; }
  Event<const std::string&>& LanguageChanged() override { return changed_; }
  std::string Translate(const std::string& name, const std::string& fallback) const override;
  bool HasTranslation(const std::string& language, const std::string& name) const override;

  // Where the player's choice is kept.
  static constexpr const char* kLanguageKey = "Language";
  // Parses one table (file: where it came from, for the message); false and an empty table when broken.
  static bool ParseTable(const std::string& text, const std::string& file, std::map<std::string, std::string>& out);

  // "en" -> "English", "ru" -> "Russian" (a region suffix such as "ru_RU" is
  // ignored); empty for a language the game is not made in.
  static std::string NameOfCode(const std::string& code);
  // The device's preferred language codes, most preferred first.
  static std::vector<std::string> DeviceLanguageCodes();

 private:
  std::vector<std::string> languages_{"English", "Russian"};
  const std::map<std::string, std::string>& Table(const std::string& language) const;
  std::string current_ = "English";
  Event<const std::string&> changed_;
  mutable std::map<std::string, std::map<std::string, std::string>> tables_;
};

}  // namespace kf
