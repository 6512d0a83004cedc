#pragma once
// Beside an enemy: a moment (Time seconds) after every hit it takes, the
// enemy throws a hero standing within Radius of it straight away from it with
// an impulse of Force, and the phone vibrates at the hit.
//
// What must stay true: a lethal hit still schedules the push (the death is
// announced before the damage); only the enemy's object going cancels it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class Enemy;
class IHeroTarget;
class IVibration;

class PushUpPlayer final : public Component {
 public:
  static constexpr int VibrationMs = 200;

  Ref<Enemy> enemy;
  float Time = 0.3f;
  float Radius = 3.0f;
  float Force = 12.0f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  bool pending() const { return pushupCoroutine_.running(); }

 private:
  void OnTakeDamage(int damage);
  void OnDie();
  Routine Push();
  RoutineHandle pushupCoroutine_;
  ServiceRef<IHeroTarget> hero_;
  ServiceRef<IVibration> vibration_;
  bool subscribed_ = false;
};

}  // namespace kf
