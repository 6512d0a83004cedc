/*
 * Converts between Language values and names by position in the enum's name table; an out-of-range
 * value is named "English" instead of being read past the table.
 */
#include "localization/Language.h"

namespace kf {

bool ParseLanguage(const std::string& name, Language& out) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (name == EnumNames<Language>::names[i]) {
      out = static_cast<Language>(i);
      return true;
    }
  return false;
}

const char* LanguageName(Language language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kLanguageCount ? EnumNames<Language>::names[i] : "English";
}

}  // namespace kf
