#pragma once
// The scene's way to a translation (one per scene, beside the font changer):
// looks up a phrase and fixes the font of the text that will show it.
#include "localization/ITranslator.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class LocalizedFontChanger;

class LocalizationWrapper final : public Component {
 public:
  static LocalizationWrapper* Instance;

  void Awake() override;
  void OnDestroy() override;

  std::string GetTranslationText(Text* text, const std::string& name, const std::string& fallback,
                                 const TextTokens& tokens = {});
  LocalizedFontChanger* fontChanger() const { return _localizedFontChanger.get(); }

 private:
  Ref<LocalizedFontChanger> _localizedFontChanger;
};

}  // namespace kf
