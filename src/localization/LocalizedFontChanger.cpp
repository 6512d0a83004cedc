/*
 * Keeps a list of texts and moves each between parallel font lists by the index of its current
 * font. Awake gathers the scene's translated texts; Start takes the English list as the starting
 * point, applies the current language and subscribes to later switches. After that prev_ names the
 * list the managed texts are in, and a switch maps from it to the new one. SetFontByLanguage works
 * beside this for a single text, using the language recorded on its DynamicTranslated.
 */
#include "localization/LocalizedFontChanger.h"

#include <algorithm>

#include "localization/DynamicTranslated.h"
#include "localization/LocalizedText.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/LocaleService.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(LocalizedFontChanger);

void LanguageFont::Describe(FieldVisitor& f) {
  f("Language", language);
  f("Fonts", Fonts);
}

void LocalizedFontChanger::Describe(FieldVisitor& f) { f("_languageFonts", _languageFonts); }

void LocalizedFontChanger::Awake() {
  locale_ = Services().Ref<LocaleService>();
  // Every translated text of the scene, sleeping ones too: they wake with the right font.
  if (Scene* s = scene())
    for (auto& go : s->objects()) {
      if (go->IsDestroying()) continue;
      Text* t = go->GetComponent<Text>();
      if (t && (go->GetComponent<LocalizedText>() || go->GetComponent<DynamicTranslated>())) AddText(t);
    }
}

void LocalizedFontChanger::Start() {
  // prev_ points into _languageFonts, so that vector must not grow or be reassigned once this has
  // run.
  prev_ = FontsOf(Language::English);
  if (!prev_) Log::Error("localization: ", gameObject().name, " has no English fonts; texts keep their fonts");
  started_ = true;
  if (LocaleService* l = locale_.get()) {
    OnLanguageChanged(l->CurrentLanguage());
    changed_ = l->LanguageChanged().Add([this](const std::string& name) { OnLanguageChanged(name); });
    subscribed_ = true;
  }
}

void LocalizedFontChanger::OnDestroy() {
  if (subscribed_)
    if (LocaleService* l = locale_.get()) l->LanguageChanged().Remove(changed_);
  subscribed_ = false;
}

const LanguageFont* LocalizedFontChanger::FontsOf(Language language) const {
  for (const auto& lf : _languageFonts)
    if (lf.language == language) return &lf;
  return nullptr;
}

bool LocalizedFontChanger::manages(const Text* text) const {
  return std::any_of(_texts.begin(), _texts.end(), [&](const Ref<Text>& t) { return t.get() == text; });
}

bool LocalizedFontChanger::Convert(Text& text, const LanguageFont* first, const LanguageFont& to) const {
  // The style is the font's index in its language's list: looked up first in
  // the list the text should be in, then in every language's, so a text whose
  // recorded language went stale still converts.
  auto indexIn = [&](const LanguageFont& lf) -> int {
    for (std::size_t i = 0; i < lf.Fonts.size(); ++i)
      if (lf.Fonts[i] == text.font) return static_cast<int>(i);
    return -1;
  };
  int i = first ? indexIn(*first) : -1;
  // For a text in the Russian list's font 1 with English as `first`, the English lookups give -1,
  // the Russian one gives 1, and the text takes to.Fonts[1].
  for (std::size_t k = 0; i < 0 && k < _languageFonts.size(); ++k) i = indexIn(_languageFonts[k]);
  if (i < 0 || i >= static_cast<int>(to.Fonts.size())) return false;
  text.font = to.Fonts[static_cast<std::size_t>(i)];
  return true;
}

void LocalizedFontChanger::AddText(Text* text) {
  if (!text || manages(text)) return;
  _texts.emplace_back(text);
  // The text is taken to be in its authored English font; before Start it is only listed, and
  // Start's first pass deals with it.
  if (started_ && prev_) Convert(*text, FontsOf(Language::English), *prev_);
}

void LocalizedFontChanger::OnLanguageChanged(const std::string& name) {
  if (name.empty() || !prev_) return;
  Language language = Language::English;
  if (!ParseLanguage(name, language)) {
    Log::Error("localization: \"", name, "\" is not a language of the game; the fonts stay");
    return;
  }
  const LanguageFont* to = FontsOf(language);
  if (!to) {
    Log::Error("localization: ", gameObject().name, " has no fonts for ", name, "; the fonts stay");
    return;
  }
  for (auto& ref : _texts) {
    Text* t = ref.get();
    if (!t) continue;
    for (std::size_t i = 0; i < prev_->Fonts.size(); ++i)
      if (t->font == prev_->Fonts[i]) {
        if (i < to->Fonts.size()) t->font = to->Fonts[i];
        // Stopping matters when lists share a font: from {A, B} to {B, C}, a text in A becomes B,
        // and going on would match B at index 1 and turn it into C.
        break;
      }
    // A code-set text swapped here is in the new language's fonts now.
    if (auto* d = t->gameObject().GetComponent<DynamicTranslated>()) d->Language = language;
  }
  prev_ = to;
}

void LocalizedFontChanger::SetFontByLanguage(Text* text, Language language) {
  if (!text) return;
  auto* d = text->gameObject().GetComponent<DynamicTranslated>();
  if (!d) d = text->gameObject().AddComponent<DynamicTranslated>();
  const LanguageFont* to = FontsOf(language);
  if (!to) return;
  // Recorded only when the font was really converted; on failure both the font and the record stay
  // as they were.
  if (Convert(*text, FontsOf(d->Language), *to)) d->Language = language;
}

}  // namespace kf
