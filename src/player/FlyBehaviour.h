#pragma once
// On the hero's flying state: signals landing once the state has played past
// its clip length (completed loops compared with seconds, so a short clip lets
// the hero land sooner) and the ground detector reports ground.
#include "platform/anim/StateBehaviour.h"

namespace kf {

class Player;

class FlyBehaviour final : public StateBehaviour {
 public:
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  Player* player = nullptr;
};

}  // namespace kf
