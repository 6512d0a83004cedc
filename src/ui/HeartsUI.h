#pragma once
// The row of hearts above the hero that flashes up when its health changes: a
// loss breaks hearts with a burst, a heal fills the row again, and 1.3 s of
// game time later the row hides, re-centred on the health left.
//
// The hero's health runs on a scale of 100, so one heart stands for
// HealthPerHeart points (rounded up: a scratch still leaves its heart). With
// HealthPerHeart 1 there is a heart for every point.
//
// What must stay true: each heart lost breaks the first whole heart of the
// list and moves it to the end, so the broken ones gather behind the whole
// ones; a change that leaves the count of hearts as it was breaks none; at
// most one hide routine runs.
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/Asset.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class HeartbreakUI;
class IHero;
class Template;

class HeartsUI final : public Component {
 public:
  static constexpr float Spacing = 5.0f;
  static constexpr float HideDelay = 1.3f;

  AssetRef<Template> heartPrefab;
  bool OnHealthChangedHandlerActive = false;
  int HealthPerHeart = 1;
  // Where the row floats, from the hero's position (world units).
  glm::vec3 offsetFromHero{0.0f, 2.3f, 0.0f};

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SetHeartbreaksVisibility(bool visible);
  void ArrangeHeartbreaks(int hearts);
  void UpdateHeartbreaksVisibility(int hearts);
  void PlayHeartbreak(int idx);
  int VisibleHeartsCount() const;
  void OnHealthChanged(int health);

  // The hearts a health value fills.
  int HeartsFor(int health) const;
  const std::vector<Ref<HeartbreakUI>>& Heartbreaks() const { return heartbreaks_; }

 private:
  Routine HideAfterDelay();
  void FollowHero();

  ServiceRef<IHero> hero_;
  IHero* subscribedHero_ = nullptr;
  EventToken healthToken_ = 0;
  std::vector<Ref<HeartbreakUI>> heartbreaks_;
  RoutineHandle hide_;
};

}  // namespace kf
