/*
 * Looks phrases up in the locale service and leaves fonts to the scene's font changer;
 * GetTranslationText does this once for the caller, while ShowPhrase hands the phrase to a
 * LocalizedText that follows later switches.
 */
#include "localization/Translator.h"

#include "localization/LocalizedFontChanger.h"
#include "localization/LocalizedText.h"
#include "platform/services/LocaleService.h"
#include "platform/ui/Text.h"

namespace kf {

Translator::Translator(ServiceLocator& services)
    : locale_(services.Ref<LocaleService>()), fonts_(services.Ref<LocalizedFontChanger>()) {}

std::string Translator::GetTranslationText(Text* text, const std::string& name, const std::string& fallback,
                                           const TextTokens& tokens) {
  const LocaleService* l = locale_.get();
  const std::string phrase = ReplaceTokens(l ? l->Translate(name, fallback) : fallback, tokens);
  Language language = Language::English;
  // A language name that does not parse leaves the text's font as it is.
  if (text && l && ParseLanguage(l->CurrentLanguage(), language))
    if (LocalizedFontChanger* fonts = fonts_.get()) fonts->SetFontByLanguage(text, language);
  return phrase;
}

void Translator::ShowPhrase(Text& text, const std::string& name, const std::string& fallback,
                            const TextTokens& tokens) {
  auto* lt = text.gameObject().GetComponent<LocalizedText>();
  if (!lt) lt = text.gameObject().AddComponent<LocalizedText>();
  lt->Show(name, fallback, tokens);
  // The LocalizedText may already have registered this text on waking; AddText ignores a text it
  // manages, so the repeat adds no second entry.
  if (LocalizedFontChanger* fonts = fonts_.get()) fonts->AddText(&text);
}

}  // namespace kf
