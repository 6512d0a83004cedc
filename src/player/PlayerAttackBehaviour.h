#pragma once
// On the hero's attack state: blends the attack layer (1) in while it plays.
#include "platform/anim/StateBehaviour.h"

namespace kf {

class PlayerAttackBehaviour final : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace kf
