/*
 * Answers phrase lookups through the registered ITranslator, and without one returns the fallback
 * with its tokens filled in, leaving the text's font untouched.
 */
#include "localization/LocalizationWrapper.h"

#include "localization/LocalizedFontChanger.h"
#include "localization/Translator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(LocalizationWrapper);

LocalizationWrapper* LocalizationWrapper::Instance = nullptr;

void LocalizationWrapper::Awake() {
  SingletonOverwrite(Instance, this);
  _localizedFontChanger = Ref<LocalizedFontChanger>(gameObject().GetComponent<LocalizedFontChanger>());
}

void LocalizationWrapper::OnDestroy() {
  // Another wrapper may hold Instance by now, for instance when a newer one woke before this one
  // goes; clearing it unconditionally would cut that one off.
  if (Instance == this) Instance = nullptr;
}

std::string LocalizationWrapper::GetTranslationText(Text* text, const std::string& name, const std::string& fallback,
                                                    const TextTokens& tokens) {
  if (ITranslator* t = Services().FindService<ITranslator>()) return t->GetTranslationText(text, name, fallback, tokens);
  return ReplaceTokens(fallback, tokens);
}

}  // namespace kf
