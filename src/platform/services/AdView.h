#pragma once
// The full-screen view of a test advertisement, as the local ad-mediation
// service shows it over the game: a "TEST AD" badge, a countdown, a progress
// bar, a "learn more" button and a close button. An interstitial can be closed
// once its countdown has run out; a rewarded video can be closed at any time,
// but earns its reward only when the countdown reaches zero.
//
// The countdown runs in real time: the game pauses its own time while a
// rewarded video plays. The view reports to its host (the service) on the main
// thread; the host turns that into listener callbacks on its own thread.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdMediation.h"

namespace kf {

class AdView;
class Button;
class Image;
class Text;

class AdViewHost {
 public:
  virtual void AdViewCountdownDone(AdView& view) = 0;
  virtual void AdViewClicked(AdView& view) = 0;
  // The player closed the view; the host destroys it.
  virtual void AdViewClosed(AdView& view) = 0;
  // The view was destroyed without being closed (a shut-down).
  virtual void AdViewLost(AdView& view) = 0;

 protected:
  ~AdViewHost() = default;
};

class AdView final : public Component {
 public:
  Ref<Text> kindText;
  Ref<Text> countdownText;
  Ref<GameObject> countdownBadge;
  Ref<Text> rewardNote;
  Ref<Image> progressFill;
  Ref<Button> closeButton;
  Ref<Button> learnMoreButton;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts the countdown; `host` hears what the player does until it unbinds.
  void Begin(AdViewHost* host, AdType type, float seconds);
  void Unbind() { host_ = nullptr; }

  AdType type() const { return type_; }
  float remaining() const { return remaining_; }
  bool countdownDone() const { return done_; }
  bool closable() const;

  // The buttons' actions (also what a test or a script's tap ends in).
  void Close();
  void Click();

 private:
  void Refresh();

  AdViewHost* host_ = nullptr;
  AdType type_ = AdType::Interstitial;
  float duration_ = 5;
  float remaining_ = 5;
  bool done_ = false;
  bool closed_ = false;
};

}  // namespace kf
