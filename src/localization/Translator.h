#pragma once
// The game's translator, one for the application: phrases from the locale
// service's tables, fonts through the scene's font changer (when the scene has
// one). Code-set texts of every subsystem go through it as ITranslator.
#include "localization/ITranslator.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class LocaleService;
class LocalizedFontChanger;

class Translator final : public ITranslator {
 public:
  explicit Translator(ServiceLocator& services);

  std::string GetTranslationText(Text* text, const std::string& name, const std::string& fallback,
                                 const TextTokens& tokens = {}) override;
  void ShowPhrase(Text& text, const std::string& name, const std::string& fallback,
                  const TextTokens& tokens = {}) override;

 private:
  ServiceRef<LocaleService> locale_;
  ServiceRef<LocalizedFontChanger> fonts_;
};

}  // namespace kf
