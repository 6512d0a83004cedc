#pragma once
// A speech bubble: one line of a dialogue, typed out character by character in
// the current language (English or Russian) at DelayBetweenChars seconds a
// character.
//
// What must stay true: typing goes by whole characters (a Cyrillic letter is
// never split into its bytes); the language is read when typing begins and a
// switch during it changes nothing until the next line; a language name the
// game does not know reads as English.
#include <string>

#include "localization/Language.h"
#include "narrative/DialogueData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class LocaleService;
class RectTransform;
class Text;

class ReplicaUI final : public Component {
 public:
  Ref<Text> dialogueText;
  float DelayBetweenChars = 0.03f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  void SetReplica(const kf::Replica& replica);
  void ShowText();
  void ShowTextInstantly();
  void SetActive(bool active);
  void StopShowTextProcess();

  const kf::Replica& Replica() const { return replica_; }
  bool IsTextShowed() const { return isTextShowed_; }
  kf::RectTransform* RectTransform() const { return rect_.get(); }
  // The line in `language`.
  static const std::string& TextIn(const kf::Replica& replica, Language language);
  // "English", "Russian" or their numbers; anything else is English.
  static Language ParseLanguage(const std::string& name);
  // The number of whole (UTF-8) characters of `s`, and its first `count` of them.
  static std::size_t CharCount(const std::string& s);
  static std::string FirstChars(const std::string& s, std::size_t count);

 private:
  Language CurrentLanguage() const;
  Routine Typing();
  kf::Replica replica_;
  bool isTextShowed_ = false;
  RoutineHandle showTextCoroutine_;
  Ref<kf::RectTransform> rect_;
  ServiceRef<LocaleService> locale_;
};

}  // namespace kf
