#pragma once
// The languages the game is made in. Their names are the locale service's
// names ("English", "Russian"), and the values are stable: authored data
// (font tables, per-language layout) stores them.
#include <string>

#include "platform/assets/Fields.h"

namespace kf {

enum class Language { English = 0, Russian = 1 };
constexpr int kLanguageCount = 2;

// False for an empty or unknown name; `out` is left alone then.
bool ParseLanguage(const std::string& name, Language& out);
const char* LanguageName(Language language);

}  // namespace kf

KF_ENUM_NAMES(kf::Language, "English", "Russian")
