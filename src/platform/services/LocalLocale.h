#pragma once
// The language at start: the command line's (--lang en|ru) if given, else the
// first of the device's preferred languages (SDL) that the game is made in,
// else English. Headless runs never ask the device, so a script replays the
// same on every machine.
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

  // "en" -> "English", "ru" -> "Russian" (a region suffix such as "ru_RU" is
  // ignored); empty for a language the game is not made in.
  static std::string NameOfCode(const std::string& code);
  // The device's preferred language codes, most preferred first.
  static std::vector<std::string> DeviceLanguageCodes();

 private:
  std::vector<std::string> languages_{"English", "Russian"};
  std::string current_ = "English";
  Event<const std::string&> changed_;
};

}  // namespace kf
