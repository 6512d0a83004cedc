/*
 * Sets animator layer 1 to full weight on state entry and to zero on exit, in one step without a
 * fade.
 */
#include "player/PlayerAttackBehaviour.h"

#include "platform/anim/Animator.h"

namespace kf {

KF_REGISTER_STATE_BEHAVIOUR(PlayerAttackBehaviour);

void PlayerAttackBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetLayerWeight(1, 1.0f);
}

void PlayerAttackBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  animator.SetLayerWeight(1, 0.0f);
}

}  // namespace kf
