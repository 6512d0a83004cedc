#pragma once
// State behaviours: C++ classes named in a controller asset and attached to a
// state. Each animator makes its own instances, so a behaviour may keep state
// (a found Player, say). Register in the class's .cpp:
//   KF_REGISTER_STATE_BEHAVIOUR(FlyBehaviour);
// The animator calls, from its update: OnStateEnter when the state starts (the
// start of a transition into it, or at once), OnStateUpdate every update while
// the state plays (also while it fades in or out), OnStateExit when it has
// finished playing (the end of the transition out of it).
#include <memory>
#include <string>
#include <vector>

namespace kf {

class Animator;

struct AnimatorStateInfo {
  std::string name;            // the state's name; empty when the layer plays nothing
  float normalizedTime = 0;    // completed loops: 1.5 is half-way through the second
  float length = 0;            // the clip's length in seconds (1 for a state without a clip)
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

class StateBehaviourRegistry {
 public:
  using Factory = std::unique_ptr<StateBehaviour> (*)();
  static bool Register(const std::string& name, Factory f);
  static std::unique_ptr<StateBehaviour> Create(const std::string& name);
  static bool Known(const std::string& name);
  static std::vector<std::string> Names();
};

#define KF_REGISTER_STATE_BEHAVIOUR(T)                                            \
  static const bool kf_state_behaviour_registered_##T = ::kf::StateBehaviourRegistry::Register( \
      #T, []() -> std::unique_ptr<::kf::StateBehaviour> { return std::make_unique<T>(); })

}  // namespace kf
