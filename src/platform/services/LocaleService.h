#pragma once
// The platform's language: which one is current ("English" or "Russian"),
// switching it, an event when it changes, and the translation of a phrase by
// its name. Fonts and per-language layout are the game's localization on top.
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace kf {

class LocaleService {
 public:
  virtual ~LocaleService() = default;
  virtual const std::string& CurrentLanguage() const = 0;
  // False (logged) for a language the game is not made in.
  virtual bool SetLanguage(const std::string& name) = 0;
  virtual const std::vector<std::string>& Languages() const = 0;
  // Raised with the new language's name after a change.
  virtual Event<const std::string&>& LanguageChanged() = 0;
  // The current language's text for a phrase name; `fallback` when its table
  // has no such phrase (or no table loaded).
  virtual std::string Translate(const std::string& name, const std::string& fallback) const = 0;
  // Whether a language's table has the phrase (the check that every text is translated).
  virtual bool HasTranslation(const std::string& language, const std::string& name) const = 0;
};

}  // namespace kf
