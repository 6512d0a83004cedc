#pragma once
// On the get-up states of the enemies' animator: when the get-up has played
// out, the enemy it belongs to is back on its feet (Enemy::GotUp).
#include "platform/anim/StateBehaviour.h"

namespace kf {

class GetUpBehaviour final : public StateBehaviour {
 public:
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace kf
