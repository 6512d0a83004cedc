#pragma once
// Plays an animator controller on the object's bone hierarchy.
//
// When it runs: in LateUpdate, once per frame. Parameters set in Update (and
// by routines) are therefore seen the same frame; the pose is written, then
// the IK pass runs (onAnimatorIK, the IK goals, then the IK and get-up
// components registered under this animator), all before rendering. Code that
// must bend a bone after the animation subscribes to onAnimatorIK or uses an
// IK component; a bone that no clip animates is left alone.
//
// Every channel any clip of the controller touches is written every frame;
// channels the playing clips do not touch go back to the pose the bones had
// when the animator first bound them ("write defaults"), so a cross-fade from
// a clip that moves a bone to one that does not returns the bone smoothly.
//
// Disabling holds the pose. Enabling restarts every layer at its entry state
// with the parameters and layer weights at their authored defaults.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/PropertyBindings.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace kf {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };
enum class IKGoal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

class Animator;
class HumanoidRig;

// Work that runs after an animator has posed its bones (IK solvers, get-up blends).
class AnimPostProcess {
 public:
  virtual ~AnimPostProcess() = default;
  virtual void OnAnimatorPosed(Animator& animator, float dt) = 0;
  // Lower runs first: limb solvers (0), look-at solvers (10), get-up blends (100).
  virtual int PostProcessOrder() const { return 0; }
};

}  // namespace kf

KF_ENUM_NAMES(kf::AnimatorUpdateMode, "Normal", "UnscaledTime")

namespace kf {

class Animator final : public Component {
 public:
  AssetRef<AnimatorController> controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;  // UI that animates while paused: UnscaledTime
  float speed = 1;

  ~Animator() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Swaps the controller; the animator restarts at the entry states.
  void SetController(std::shared_ptr<AnimatorController> c);
  const AnimatorController* runtimeController() const { return controller.get(); }

  // Parameters. Unknown names and wrong types are logged once per name and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool v);
  void SetFloat(const std::string& name, float v);
  void SetInteger(const std::string& name, int v);
  bool GetBool(const std::string& name) const;
  bool GetTrigger(const std::string& name) const;  // still waiting to be used
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  int layerCount() const;
  int GetLayerIndex(const std::string& name) const;
  float GetLayerWeight(int layer) const;
  // Layer 0 always plays at full weight; other layers blend over what is below.
  void SetLayerWeight(int layer, float weight);

  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  AnimatorStateInfo GetNextStateInfo(int layer) const;  // empty name when not in a transition
  bool IsInTransition(int layer) const;
  // Jumps to a state at the next update (layer -1: the first layer that has it).
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  // Fades into a state over `duration` seconds, from the next update.
  void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTime = 0);

  // One update of `dt` seconds now: state machines, pose, IK pass. LateUpdate calls it.
  void Evaluate(float dt);
  // Forgets the bone bindings (and the rig the IK goals use); the next update
  // binds again (after bones were added or renamed).
  void Rebind();

  // IK goals solved on the rig's limbs in the IK pass; they keep their value until changed.
  void SetIKPosition(IKGoal goal, const Vec3& worldPosition);
  void SetIKPositionWeight(IKGoal goal, float weight);
  void SetIKHintPosition(IKGoal goal, const Vec3& worldPosition);  // where the elbow or knee points
  void SetLookAtPosition(const Vec3& worldPosition);
  void SetLookAtWeight(float weight);
  Vec3 GetIKPosition(IKGoal goal) const { return goals_[static_cast<int>(goal)].position; }
  float GetIKPositionWeight(IKGoal goal) const { return goals_[static_cast<int>(goal)].weight; }

  // Raised in the IK pass after the pose is written, before the goals are solved.
  Event<int> onAnimatorIK;
  // Raised with the behaviours' OnStateEnter / OnStateExit.
  Event<const AnimatorStateInfo&, int> stateEntered;
  Event<const AnimatorStateInfo&, int> stateExited;

  void AddPostProcess(AnimPostProcess* p, const Ref<Component>& owner);
  void RemovePostProcess(AnimPostProcess* p);

 private:
  struct Channel {
    Ref<Transform> target;
    ClipChannel kind = ClipChannel::Position;
    std::optional<FloatProperty> property;
    Vec4 rest{0.0f};
    std::string path;
  };
  struct StateRt {
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
  };
  struct LayerRt {
    int current = -1;
    float norm = 0, prevNorm = 0;
    int next = -1;
    float nextNorm = 0, fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
    bool pendingEnter = false;
    int pendingState = -1;
    float pendingTime = 0, pendingFade = -1;
    std::vector<StateRt> states;
  };
  struct Goal {
    Vec3 position{0.0f};
    float weight = 0;
    bool hasHint = false;
    Vec3 hint{0.0f};
  };
  struct Post {
    AnimPostProcess* p;
    Ref<Component> owner;
  };

  void Restart();
  void RestartNow(bool keepValues);
  void Bind();
  int ParamIndex(const std::string& name, AnimParamType want, bool forWrite) const;
  void UpdateLayer(int li, float dt);
  bool Ready(const AnimTransition& t, int layer, float prev, float now) const;
  void StartTransition(int li, const AnimTransition& t);
  void Enter(int li, int state);
  void Exit(int li, int state, float norm);
  void Notify(int li, int state, float norm, int which);  // 0 enter, 1 update, 2 exit
  AnimatorStateInfo Info(int li, int state, float norm) const;
  void SampleState(int li, int state, float norm, std::vector<Vec4>& buf) const;
  void WritePose();
  void RunIKPass(float dt);
  void RequestState(const std::string& state, int layer, float time, float fade);

  std::shared_ptr<AnimatorController> bound_;  // the controller the runtime below was built for
  std::vector<float> params_;
  std::vector<LayerRt> layers_;
  // Built once per controller; they outlive restarts so the rest pose stays the
  // one the bones had before this controller first moved them.
  std::vector<Channel> channels_;
  std::vector<std::vector<std::vector<int>>> curveMap_;  // [layer][state][curve] -> channel, -1 when unbound
  std::vector<std::vector<char>> masks_;                  // [layer][channel]
  std::vector<Vec4> pose_, bufA_, bufB_, layerBuf_;
  bool bindingsValid_ = false;
  bool evaluating_ = false;      // inside the state machines' update (behaviours may run)
  bool restartPending_ = false;  // a restart asked for while evaluating
  Goal goals_[4];
  Vec3 lookAt_{0.0f};
  float lookAtWeight_ = 0;
  std::vector<Post> post_;
  Ref<HumanoidRig> rig_;
  bool rigLooked_ = false;
  bool postSorted_ = true;
  mutable std::set<std::string> warned_;
};

}  // namespace kf
