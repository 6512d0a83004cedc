#pragma once
// A full-screen fade image driven by a real-time stopwatch: half a second to
// black or back, whatever the game's time scale.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/time/Stopwatch.h"

namespace kf {

class Image;
class ILevelRun;

class BlackoutCamera final : public Component {
 public:
  static constexpr double FadeMilliseconds = 500.0;

  Ref<Image> image;

  void Describe(FieldVisitor& f) override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void Blackout();
  void Clarification();

  bool toBlackout = false;
  bool toClarification = false;
  float fill() const;

 private:
  void SetFill(float f);
  void Unsubscribe();
  Stopwatch timer;
  EventToken loadToken_ = 0;
  // The level run whose stage loads the fade listens to (once Init ran).
  ServiceRef<ILevelRun> run_;
  Event<>* loadEvent_ = nullptr;
};

}  // namespace kf
