#pragma once
// A text that shows a phrase of the translation tables: `Term` names it (set
// in the template; the authored text is the English fallback), or code sets it
// through ITranslator::ShowPhrase. It follows every language switch, and the
// scene's font changer manages its font.
#include <string>

#include "localization/ITranslator.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class LocaleService;
class Text;

class LocalizedText final : public Component {
 public:
  std::string Term;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Shows another phrase from now on (code-set texts).
  void Show(const std::string& term, const std::string& fallback, const TextTokens& tokens);
  // Puts the current language's text on the text component.
  void Apply();
  const std::string& fallback() const { return fallback_; }

 private:
  void Bind();
  Ref<Text> text_;
  ServiceRef<LocaleService> locale_;
  std::string fallback_;
  TextTokens tokens_;
  bool bound_ = false, haveFallback_ = false, subscribed_ = false;
  EventToken changed_ = 0;
};

}  // namespace kf
