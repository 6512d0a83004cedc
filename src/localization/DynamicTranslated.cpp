/*
 * Gives a text made at run time the font of the current language when it wakes. It needs both a
 * Text on its own object and a LocalizedFontChanger, and does nothing without them.
 */
#include "localization/DynamicTranslated.h"

#include "localization/LocalizedFontChanger.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/services/LocaleService.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(DynamicTranslated);

void DynamicTranslated::Describe(FieldVisitor& f) { f("Language", Language); }

void DynamicTranslated::Awake() {
  _text = Ref<Text>(gameObject().GetComponent<Text>());
  LocalizedFontChanger* fonts = Services().Ref<LocalizedFontChanger>().get();
  if (!fonts || !_text) return;
  // Joins the list before the language is looked up, so the text is registered even when none is
  // set yet.
  fonts->AddText(_text.get());
  const LocaleService* locale = Services().FindService<LocaleService>();
  if (!locale || locale->CurrentLanguage().empty()) return;
  kf::Language current = kf::Language::English;  // a name that does not parse counts as English
  ParseLanguage(locale->CurrentLanguage(), current);
  fonts->SetFontByLanguage(_text.get(), current);
}

}  // namespace kf
