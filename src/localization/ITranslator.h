#pragma once
// The interface's texts in the player's language, for texts another subsystem
// sets from code (the level caption, the new-skin header). Each phrase has a
// name; its English and Russian texts live in assets/resources/Localization.
//
// What must stay true: a text shown through ShowPhrase follows every later
// language switch by itself and takes the font of its style in that language;
// without a translator (a scene without the localization object) callers show
// the English fallback themselves.
#include <string>
#include <utility>
#include <vector>

namespace kf {

class Text;

// Values put into a phrase's "{NAME}" places ("LEVEL {N}").
using TextTokens = std::vector<std::pair<std::string, std::string>>;

inline std::string ReplaceTokens(std::string s, const TextTokens& tokens) {
  for (const auto& [name, value] : tokens) {
    const std::string place = "{" + name + "}";
    for (std::size_t at = s.find(place); at != std::string::npos; at = s.find(place, at + value.size()))
      s.replace(at, place.size(), value);
  }
  return s;
}

class ITranslator {
 public:
  // The translation of `name` in the current language (`fallback` when it has
  // none), with the tokens put in; `text`, when given, takes the current
  // language's font of its style. The text itself is not changed.
  virtual std::string GetTranslationText(Text* text, const std::string& name, const std::string& fallback,
                                         const TextTokens& tokens = {}) = 0;
  // Shows the phrase on `text` now and after every language switch.
  virtual void ShowPhrase(Text& text, const std::string& name, const std::string& fallback,
                          const TextTokens& tokens = {}) = 0;

 protected:
  ~ITranslator() = default;
};

}  // namespace kf
