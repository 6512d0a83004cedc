#pragma once
// A speech bubble: one line of a dialogue, typed out character by character in
// the current language (English or Russian) at DelayBetweenChars seconds a
// character.
//
// What must stay true: typing goes by whole characters (a Cyrillic letter is
// never split into its bytes); the language is read when typing begins and a
// switch during it changes nothing until the next line; a language name the
// game does not know reads as English. A bubble whose speaker stands outside
// the camera's view (the hero still in the elevator while the camera shows the
// boss) has no tail, which would point at whoever stands by the screen's edge,
// and shows an arrow toward the side the speaker is on instead.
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
  Ref<GameObject> tail;     // points down at the speaker (optional)
  Ref<GameObject> toLeft;   // the arrows toward a speaker out of view (optional)
  Ref<GameObject> toRight;

  void Describe(FieldVisitor& f) override;
  void Awake() override;

  void SetReplica(const kf::Replica& replica);
  void ShowText();
  void ShowTextInstantly();
  void SetActive(bool active);
  void StopShowTextProcess();
  // Where the speaker stands: -1 out of view to the left, 1 to the right, 0 in view.
  void SetSpeakerSide(int side);
  int SpeakerSide() const { return side_; }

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
  int side_ = 0;
  RoutineHandle showTextCoroutine_;
  Ref<kf::RectTransform> rect_;
  ServiceRef<LocaleService> locale_;
};

}  // namespace kf
