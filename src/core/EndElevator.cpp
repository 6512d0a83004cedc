/*
 * Polls for the hero in the exit zone and then runs one coroutine that moves the hero by script
 * until the ride is over. CallUpdateStage does the polling and starts the routine; the routine
 * takes control, brings the hero to the floor, walks it to the car and carries both upwards. The
 * steps share the hero's position, which is set through the hero's control interface, and the
 * object handle must be checked after a wait before the hero is used again.
 */
#include "core/EndElevator.h"

#include <algorithm>
#include <cmath>

#include "core/LiftDoor.h"
#include "core/Stage.h"
#include "core/TimeControll.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "player/IHero.h"
#include "player/IHeroControl.h"

namespace kf {

KF_REGISTER_COMPONENT(EndElevator);

void EndElevator::Describe(FieldVisitor& f) {
  f("zoneZ", zoneZ);
  f("posZoneY", posZoneY);
  f("maxRadiusToZone", maxRadiusToZone);
  f("delayToStartElevator", delayToStartElevator);
  f("elevator", elevator);
  f("startLocalPos", startLocalPos);
  f("endLocalPos", endLocalPos);
  f("_playerFloorOffset", _playerFloorOffset);
  f("timeUp", timeUp);
  f("_liftDoor", _liftDoor);
}

// Looked up afresh on each call, and null while there is no stage, no hero object or no hero
// component on it.
IHero* EndElevator::Hero() const {
  GameObject* go = stage() ? stage()->PlayerStage() : nullptr;
  return go ? go->GetComponent<IHero>() : nullptr;
}

bool EndElevator::HeroInZone() const {
  IHero* hero = Hero();
  if (!hero || hero->Dead()) return false;
  if (!stage() || !stage()->IsBossDead()) return false;
  const glm::vec3 p = hero->Position();
  // Both bounds are exclusive: with the default zone of -1 to 1, a hero at exactly x = 1 is still
  // outside.
  if (!(p.x > zoneZ.x && p.x < zoneZ.y)) return false;
  if (!(std::abs(p.y - posZoneY) < maxRadiusToZone)) return false;
  const ContactPlayer c = hero->Control().GetContacts();
  // Requires contact with a wall or the floor, so a hero flying through the zone in mid-air is not
  // taken over.
  return c.Left || c.Right || c.Down;
}

void EndElevator::CallUpdateStage() {
  if (start || !HeroInZone()) return;
  // Set before the routine starts and not reset here, so later polls return at the first test.
  start = true;
  anim = StartRoutine(ExitAnimation());
}

Routine EndElevator::ExitAnimation() {
  PlayerExitFromStage.Invoke();
  IHero* hero = Hero();
  if (!hero) co_return;
  // The hero's object as a live handle: the hero is read through it after every wait.
  Ref<GameObject> heroRef(&hero->HeroObject());
  // This reference and the hero pointer stay usable only while heroRef is set, so code after a
  // wait tests heroRef first.
  IHeroControl& control = hero->Control();

  control.PlayerDirection(-1.0f);
  hero->StopInvulnerability();
  hero->SetInvulnerable(true);
  if (TimeControll::Singleton) TimeControll::Singleton->PauseTimeControl();

  control.BeginControll();
  if (_liftDoor) _liftDoor->OpenDoor();

  const int map = Layers::GetMask({"Map"});
  glm::vec3 pos = heroRef->transform().position();
  // A hit within FloorProbe means the hero already stands on the floor and the descent is skipped.
  if (!Physics::Raycast(pos, glm::vec3(0, -1, 0), FloorProbe, map)) {
    // Clinging to the wall: slide down to the floor below.
    RaycastHit floor;
    if (Physics::Raycast(pos, glm::vec3(0, -1, 0), floor, FloorSearch, map)) {
      // The hero's position rests FloorProbe above the floor: with the floor at y = 0 and the hero
      // at y = 3, it slides to 0.905 at 8 units a second, in about 0.26 seconds.
      const float stopAt = floor.point.y + FloorProbe;
      while (heroRef && heroRef->transform().position().y > stopAt) {
        pos = heroRef->transform().position();
        // The max keeps a long frame from pushing the hero through the floor, and lets the loop
        // end exactly at stopAt.
        pos.y = std::max(stopAt, pos.y - DescentSpeed * Time::deltaTime());
        control.SetPosition(pos);
        co_await NextFrame{};
      }
    } else {
      // No floor within reach is a broken stage; walking in from here beats falling forever.
      Log::Warning("EndElevator: no \"Map\" floor below the hero within ", FloorSearch, " units");
    }
  }
  if (!heroRef) co_return;

  if (_liftDoor) _liftDoor->CloseDoor();
  hero->ResetAnimator();
  control.PlayerRun();

  // Walk into the car. The car stands to the right of the zone; the hero walks
  // towards it along +x whatever way its body happens to face, so the loop
  // always ends.
  const float carX = elevator ? elevator->position().x : transform().position().x;
  while (heroRef && heroRef->transform().position().x < carX) {
    pos = heroRef->transform().position();
    pos.x = std::min(carX, pos.x + WalkInSpeed * Time::deltaTime());
    control.SetPosition(pos);
    co_await NextFrame{};
  }
  if (!heroRef) co_return;
  pos = heroRef->transform().position();
  // Also covers a hero that began to the right of carX, for which the walk loop did not run.
  pos.x = carX;
  control.SetPosition(pos);
  if (auto* animator = heroRef->GetComponentInChildren<Animator>(true))
    if (animator->HasParameter(IsGrounded)) animator->SetBool(IsGrounded, true);
  control.PlayerStay();

  co_await WaitRealtime{delayToStartElevator};

  for (float t = timeUp; t > 0;) {
    // k is the share of the ride done: with timeUp 1.5 and t at 0.75 it is 0.5, so the default end
    // points put the car at local y = 3.75. The hero is placed afterwards from the car's new world
    // position, which keeps it from trailing by a frame.
    const float k = timeUp > 0 ? std::clamp(1.0f - t / timeUp, 0.0f, 1.0f) : 1.0f;
    if (elevator) elevator->SetLocalPosition(glm::mix(startLocalPos, endLocalPos, k));
    if (heroRef)
      control.SetPosition((elevator ? elevator->position() : transform().position()) + _playerFloorOffset);
    t -= Time::deltaTime();
    co_await NextFrame{};
  }
  if (heroRef) hero->SetInvulnerable(false);
}

}  // namespace kf
