/*
 * Types one dialogue line into a text component, character by character, and shows whether the
 * speaker is in view. SetReplica stores the line, ShowText starts the typing coroutine, and
 * IsTextShowed turns true when that coroutine reaches its end. The counting and cutting helpers
 * work on UTF-8 bytes, so each step shows whole characters.
 */
#include "narrative/ReplicaUI.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/LocaleService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(ReplicaUI);

void ReplicaUI::Describe(FieldVisitor& f) {
  f("dialogueText", dialogueText);
  f("DelayBetweenChars", DelayBetweenChars);
  f("tail", tail);
  f("toLeft", toLeft);
  f("toRight", toRight);
}

void ReplicaUI::SetSpeakerSide(int side) {
  // Reduced to its sign, so exactly one of the three markers is switched on, where they are set.
  side_ = side < 0 ? -1 : side > 0 ? 1 : 0;
  if (GameObject* g = tail.get()) g->SetActive(side_ == 0);
  if (GameObject* g = toLeft.get()) g->SetActive(side_ < 0);
  if (GameObject* g = toRight.get()) g->SetActive(side_ > 0);
}

void ReplicaUI::Awake() {
  locale_ = Services().Ref<LocaleService>();
  rect_ = Ref<kf::RectTransform>(kf::RectTransform::Of(gameObject()));
  if (!dialogueText) dialogueText = Ref<Text>(gameObject().GetComponentInChildren<Text>(true));
}

Language ReplicaUI::ParseLanguage(const std::string& name) {
  if (name == "Russian" || name == "1") return Language::Russian;
  if (name == "English" || name == "0" || name.empty()) return Language::English;
  // A number past the two languages, or a name the game is not made in: English, said once.
  static bool told = false;
  // The flag is shared by all bubbles, so only the first unknown name is logged.
  if (!told) {
    told = true;
    Log::Warning("dialogues: the language \"", name, "\" has no lines; showing English");
  }
  return Language::English;
}

const std::string& ReplicaUI::TextIn(const kf::Replica& replica, Language language) {
  return language == Language::Russian ? replica.RuText : replica.EnText;
}

Language ReplicaUI::CurrentLanguage() const {
  const LocaleService* l = locale_.get();
  return l ? ParseLanguage(l->CurrentLanguage()) : Language::English;
}

namespace {
// A byte that continues a UTF-8 character rather than starting one.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Counts the bytes that start a character: two Cyrillic letters take four bytes and count as 2.
std::size_t ReplicaUI::CharCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += !Continuation(c);
  return n;
}

std::string ReplicaUI::FirstChars(const std::string& s, std::size_t count) {
  std::size_t i = 0, seen = 0;
  for (; i < s.size(); ++i) {
    if (!Continuation(static_cast<unsigned char>(s[i]))) {
      // Stops at the start of the character after the last wanted one, so that one's continuation
      // bytes are included. A count beyond the end returns the whole string.
      if (seen == count) break;
      ++seen;
    }
  }
  return s.substr(0, i);
}

void ReplicaUI::SetReplica(const kf::Replica& replica) {
  replica_ = replica;
  if (Text* t = dialogueText.get()) t->SetText(TextIn(replica_, CurrentLanguage()));
}

void ReplicaUI::ShowText() {
  // An earlier typing run must end first, or two coroutines would write to the same text.
  StopRoutine(showTextCoroutine_);
  isTextShowed_ = false;
  showTextCoroutine_ = StartRoutine(Typing());
}

Routine ReplicaUI::Typing() {
  // The language of the moment typing begins holds for the whole line.
  const std::string line = TextIn(replica_, CurrentLanguage());
  const std::size_t n = CharCount(line);
  // Clears the whole line SetReplica put there. An empty line skips the loop and counts as shown
  // at once.
  if (Text* t = dialogueText.get()) t->SetText(n == 0 ? line : std::string());
  for (std::size_t i = 1; i <= n; ++i) {
    if (Text* t = dialogueText.get()) t->SetText(FirstChars(line, i));
    // The delay is read again for each character, so a change takes effect while the line is being
    // typed.
    if (DelayBetweenChars > 0) co_await WaitSeconds{DelayBetweenChars};
    else co_await NextFrame{};
  }
  // Reached after the wait that follows the last character; typing stopped midway leaves this
  // false.
  isTextShowed_ = true;
}

// The running coroutine goes on at one character a frame once its present wait is over.
void ReplicaUI::ShowTextInstantly() { DelayBetweenChars = 0; }

void ReplicaUI::SetActive(bool active) {
  if (!active) StopShowTextProcess();
  gameObject().SetActive(active);
}

void ReplicaUI::StopShowTextProcess() { StopRoutine(showTextCoroutine_); }

}  // namespace kf
