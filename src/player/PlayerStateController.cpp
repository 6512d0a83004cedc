/*
 * Lets a script take the hero over by freezing its physics, then drive it with stay, run and
 * position commands that are ignored outside a BeginControll/EndControll pair. PlayerDirection and
 * the contact queries do not need control. Without a physics object the control flag still
 * switches.
 */
#include "player/PlayerStateController.h"

#include "player/GroundDetect.h"
#include "player/Player.h"
#include "player/PlayerPhysics.h"

namespace kf {

void PlayerStateController::BeginControll() {
  playerControll_ = true;
  if (!playerPhysics) return;
  playerPhysics->isBlock = true;
  playerPhysics->SetStop();
}

void PlayerStateController::EndControll() {
  playerControll_ = false;
  if (!playerPhysics) return;
  playerPhysics->isBlock = false;
  playerPhysics->OffStop();
}

void PlayerStateController::PlayerStay() {
  if (playerControll_ && playerPhysics) playerPhysics->PlayerStopMove();
}

void PlayerStateController::PlayerRun() {
  if (playerControll_ && playerPhysics) playerPhysics->PlayerStartMove();
}

void PlayerStateController::SetPosition(const Vec3& pos) {
  if (!playerControll_ || !playerPhysics || !player) return;
  // Depth is kept from the hero; the caller's z is dropped.
  playerPhysics->SetPosition(Vec3(pos.x, pos.y, player->transform().position().z));
}

void PlayerStateController::PlayerDirection(float direct) {
  // Raised directly, since CorrectRotate would refuse it while isBlock is set; sideMove stays
  // unchanged.
  if (playerPhysics) playerPhysics->PlayerRotate(direct);
}

ContactPlayer PlayerStateController::GetContacts() const {
  return playerPhysics ? playerPhysics->GetContacts() : ContactPlayer{};
}

bool PlayerStateController::CheckToGround() const {
  return playerPhysics && playerPhysics->groundDetect() && playerPhysics->groundDetect()->CheckDetect();
}

}  // namespace kf
