#pragma once
// The platform's language: which one is current ("English" or "Russian"),
// switching it, and an event when it changes. Translated texts and fonts are
// the game's localization on top of it.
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
};

}  // namespace kf
