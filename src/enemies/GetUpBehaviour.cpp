/*
 * When an animator state that carries this behaviour is left, the Enemy found through the
 * animator's parents gets GotUp; without one nothing happens.
 */
#include "enemies/GetUpBehaviour.h"

#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace kf {

KF_REGISTER_STATE_BEHAVIOUR(GetUpBehaviour);

void GetUpBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  if (Enemy* e = animator.gameObject().GetComponentInParent<Enemy>()) e->GotUp();
}

}  // namespace kf
