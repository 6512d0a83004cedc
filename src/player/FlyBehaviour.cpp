/*
 * Watches the flying state and sets the animator's Landing flag, which it never clears itself.
 */
#include "player/FlyBehaviour.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "player/GroundDetect.h"
#include "player/Player.h"

namespace kf {

KF_REGISTER_STATE_BEHAVIOUR(FlyBehaviour);

void FlyBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
  if (!player) player = animator.gameObject().GetComponentInParent<Player>();
  if (!player || !player->groundDetect) return;
  // With a 0.5 second clip the time test passes after half a loop; only then is the ground probed.
  if (state.normalizedTime > state.length && player->groundDetect->CheckDetect()) animator.SetBool("Landing", true);
}

}  // namespace kf
