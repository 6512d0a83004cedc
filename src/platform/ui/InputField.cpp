/*
 * Runs an edit from focus to end. While editing, each Update adds the typed text to a copy of the
 * stored string and hands it to SetText, which cuts it to the limit, stores it and tells
 * listeners; Refresh then copies it to the visible text. The edit lives in two places, editing_
 * here and the focus in EventSystem, and Update ends the edit once the focus has moved away.
 */
#include "platform/ui/InputField.h"

#include <SDL.h>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace kf {

KF_REGISTER_COMPONENT(InputField);

namespace {
// Cuts to at most `limit` code points, never inside a UTF-8 sequence.
std::string LimitCodePoints(const std::string& s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so only lead bytes count. With limit 2,
    // "aéb" is cut at byte 3, where the third lead byte stands, leaving "aé" whole.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == limit) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}
void PopCodePoint(std::string& s) {
  // Drops continuation bytes until a lead byte has gone too, which removes one whole code point;
  // an empty string stays empty.
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

void InputField::Describe(FieldVisitor& f) {
  Selectable::Describe(f);
  f("text", text_);
  f("textComponent", textComponent);
  f("placeholder", placeholder);
  f("characterLimit", characterLimit);
}

void InputField::Start() { Refresh(); }

bool InputField::isFocused() const { return editing_ && EventSystem::focus() == &gameObject(); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  editing_ = true;
  caretTime_ = 0;
  EventSystem::SetFocus(&gameObject());
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();  // the phone's keyboard comes up
  Refresh();
}

void InputField::DeactivateInputField() {
  // Ends an edit once: a repeated call, or disabling a field that is not being edited, stops here
  // and fires no onEndEdit. The flag is cleared before the focus changes and listeners run, so a
  // nested call stops here too.
  if (!editing_) return;
  editing_ = false;
  // Clears the focus only if it is still ours; otherwise a tap on another field would lose the
  // focus it just took.
  if (EventSystem::focus() == &gameObject()) EventSystem::SetFocus(nullptr);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::SetText(const std::string& t) {
  std::string v = LimitCodePoints(t, characterLimit);
  // Compared after the cut, so typing into a full field changes nothing and raises no event.
  if (v == text_) return;
  text_ = v;
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Update() {
  if (!editing_) return;
  if (EventSystem::focus() != &gameObject()) {  // a tap elsewhere took the focus
    DeactivateInputField();
    return;
  }
  caretTime_ += Time::unscaledDeltaTime();
  std::string next = text_;
  const std::string& typed = Input::inputString();
  // Only printable text: control characters from a paste never reach the field.
  for (char32_t cp : DecodeUtf8(typed)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    std::string enc;
    if (cp < 0x80) enc += static_cast<char>(cp);
    else if (cp < 0x800) enc += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000)
      enc += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    else
      enc += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    next += enc;
  }
  if (Input::GetKeyDown("Backspace")) PopCodePoint(next);
  // Typing and Backspace are applied to the copy first, so listeners hear of at most one change
  // here per frame.
  SetText(next);
  // SetText skips its refresh when the text is unchanged, so the caret needs this one to keep
  // blinking.
  if (Input::GetKeyDown("Return") || Input::GetKeyDown("Escape")) DeactivateInputField();
  else Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    // The caret shows for half a second and hides for the next: 0.3 s gives 0, shown; 0.7 s gives
    // 1, hidden. It is added to the displayed text only, never to text_.
    bool caret = editing_ && static_cast<int>(caretTime_ * 2.0f) % 2 == 0;
    t->text = text_ + (caret ? "|" : "");
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !editing_);
}

}  // namespace kf
