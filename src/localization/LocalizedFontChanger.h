#pragma once
// Swaps the fonts of the scene's translated texts when the language changes:
// Russian texts need other font assets than English, style for style. The
// languages' font lists are parallel: entry i of each is the same text style
// (regular, bold...) in that language's font.
//
// What must stay true: the scene is authored with the English fonts; after
// any chain of switches every managed text uses the current language's font
// of the style it was authored in, so switching back restores exactly the
// authored fonts. A font that is in no list is left alone.
#include <vector>

#include "localization/Language.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/ui/Font.h"

namespace kf {

class LocaleService;
class Text;

struct LanguageFont {
  Language language = Language::English;
  std::vector<FontRef> Fonts;
  void Describe(FieldVisitor& f);
};

class LocalizedFontChanger final : public Component {
 public:
  std::vector<LanguageFont> _languageFonts;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Manages `text` from now on; a text added after the first frame (woken
  // late, or made from a template) takes the current language's font at once.
  void AddText(Text* text);
  // Gives a code-set text the font of its style in `language` and records
  // that language on its DynamicTranslated (added when missing).
  void SetFontByLanguage(Text* text, Language language);
  // The font list of a language, or null.
  const LanguageFont* FontsOf(Language language) const;
  bool manages(const Text* text) const;
  const LanguageFont* currentFonts() const { return prev_; }

 private:
  void OnLanguageChanged(const std::string& name);
  // Moves `text` to `to`'s font of the same style; false when its font is in no list.
  bool Convert(Text& text, const LanguageFont* first, const LanguageFont& to) const;
  std::vector<Ref<Text>> _texts;
  const LanguageFont* prev_ = nullptr;  // the fonts the managed texts use now
  ServiceRef<LocaleService> locale_;
  EventToken changed_ = 0;
  bool started_ = false, subscribed_ = false;
};

}  // namespace kf
