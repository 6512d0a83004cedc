/*
 * Resolves a term to a phrase, fills its tokens and puts the result on the object's Text. Awake or
 * Show, whichever runs first, makes Bind find the text and the service. Both then call Apply,
 * which also runs on enable and on a language switch.
 */
#include "localization/LocalizedText.h"

#include "localization/LocalizedFontChanger.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/services/LocaleService.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Describe(FieldVisitor& f) { f("Term", Term); }

void LocalizedText::Bind() {
  if (bound_) return;
  bound_ = true;
  text_ = Ref<Text>(gameObject().GetComponent<Text>());
  locale_ = Services().Ref<LocaleService>();
  // The authored text is the English wording: it stands in for a missing phrase.
  if (!haveFallback_ && text_) fallback_ = text_->text;
  haveFallback_ = true;
}

void LocalizedText::Awake() {
  Bind();
  if (LocaleService* l = locale_.get()) {
    changed_ = l->LanguageChanged().Add([this](const std::string&) { Apply(); });
    subscribed_ = true;
  }
  if (text_)
    if (LocalizedFontChanger* fonts = Services().Ref<LocalizedFontChanger>().get()) fonts->AddText(text_.get());
  Apply();
}

void LocalizedText::OnEnable() { Apply(); }

void LocalizedText::OnDestroy() {
  if (subscribed_)
    if (LocaleService* l = locale_.get()) l->LanguageChanged().Remove(changed_);
  subscribed_ = false;
}

void LocalizedText::Show(const std::string& term, const std::string& fallback, const TextTokens& tokens) {
  Term = term;
  fallback_ = fallback;
  // Set before Bind, so that Bind does not replace the given fallback with the text on the
  // component.
  haveFallback_ = true;
  tokens_ = tokens;
  Bind();
  Apply();
}

void LocalizedText::Apply() {
  Text* t = text_.get();
  if (!t) return;
  const LocaleService* l = locale_.get();
  const std::string phrase = l && !Term.empty() ? l->Translate(Term, fallback_) : fallback_;
  // Tokens go in after translation, so with N = 7 "LEVEL {N}" shows "LEVEL 7" and each language
  // places the number itself.
  t->SetText(ReplaceTokens(phrase, tokens_));
}

}  // namespace kf
