/*
 * Applies one language's spacing, maximum size and optional font to the Text on the same object.
 * Awake finds the text and the locale service, applies the current language, then subscribes so
 * that a later switch runs Apply again. Apply reads the language from the service itself, not from
 * the event, and changes nothing while there is no text, service or language.
 */
#include "localization/LocalizedFontParams.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/services/LocaleService.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(LocalizedFontParams);

void LanguageFontParams::Describe(FieldVisitor& f) {
  f("Language", language);
  f("Font", Font);
  f("CharacterSpacing", CharacterSpacing);
  f("FontSizeMax", FontSizeMax);
}

void LocalizedFontParams::Describe(FieldVisitor& f) { f("_languageFontParams", _languageFontParams); }

void LocalizedFontParams::Awake() {
  _text = Ref<Text>(gameObject().GetComponent<Text>());
  locale_ = Services().Ref<LocaleService>();
  Apply();
  if (LocaleService* l = locale_.get()) {
    changed_ = l->LanguageChanged().Add([this](const std::string&) { Apply(); });
    subscribed_ = true;
  }
}

void LocalizedFontParams::OnDestroy() {
  if (subscribed_)
    if (LocaleService* l = locale_.get()) l->LanguageChanged().Remove(changed_);
  subscribed_ = false;
}

void LocalizedFontParams::Apply() {
  const LocaleService* l = locale_.get();
  Text* t = _text.get();
  if (!l || !t || l->CurrentLanguage().empty()) return;
  Language language = Language::English;
  if (!ParseLanguage(l->CurrentLanguage(), language)) return;
  // The first entry for the language wins; later duplicates are not reached.
  for (const auto& p : _languageFontParams)
    if (p.language == language) {
      t->characterSpacing = p.CharacterSpacing;
      t->fontSizeMax = p.FontSizeMax;
      if (p.Font) t->font = p.Font;
      return;
    }
  Log::Error("localization: ", gameObject().name, " has no layout for ", l->CurrentLanguage());
}

}  // namespace kf
