#pragma once
// A one-line text field (developer panels): a tap focuses it, typed text is
// appended (Input::inputString), Backspace removes the last character, Return
// or a tap elsewhere ends the edit. The shown text goes to textComponent; the
// placeholder shows while the field is empty.
#include <string>

#include "platform/events/Event.h"
#include "platform/ui/Selectable.h"

namespace kf {

class Text;

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points; 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEventData&) override;

 private:
  void Refresh();
  std::string text_;
  bool editing_ = false;
  float caretTime_ = 0;
};

}  // namespace kf
