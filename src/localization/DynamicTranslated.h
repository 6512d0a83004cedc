#pragma once
// A text set from code that keeps the font of its style in the language it
// shows: it records which language's font it uses now, and takes the current
// one's when it is made (a text instantiated after a switch to Russian starts
// in the Russian font).
#include "localization/Language.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Text;

class DynamicTranslated final : public Component {
 public:
  kf::Language Language = kf::Language::English;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  Text* text() const { return _text.get(); }

 private:
  Ref<Text> _text;
};

}  // namespace kf
