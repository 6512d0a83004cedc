#pragma once
// Per-language layout of one text: the letter spacing, the largest size best
// fit may use and, when set, a font of its own (Russian words run longer than
// English ones, so a tight caption gets a narrower setting in Russian).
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

struct LanguageFontParams {
  Language language = Language::English;
  FontRef Font;  // empty: the text keeps its font
  float CharacterSpacing = 0.0f;
  float FontSizeMax = 40.0f;
  void Describe(FieldVisitor& f);
};

class LocalizedFontParams final : public Component {
 public:
  std::vector<LanguageFontParams> _languageFontParams;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;
  void Apply();

 private:
  Ref<Text> _text;
  ServiceRef<LocaleService> locale_;
  EventToken changed_ = 0;
  bool subscribed_ = false;
};

}  // namespace kf
