#pragma once
// Animator controllers (asset kind "animator", files under assets/anim/controllers).
//
//   { "parameters": [ { "name": "Fly", "type": "trigger" },
//                     { "name": "Landing", "type": "bool", "default": false },
//                     { "name": "Speed", "type": "float", "default": 0 },
//                     { "name": "Kind", "type": "int", "default": 0 } ],
//     "layers": [ {
//       "name": "Base", "weight": 1, "entry": "Stay",
//       "mask": ["Hips/Spine"],                 (optional: only these bones and below)
//       "states": [ { "name": "Stay", "clip": "HeroStay", "speed": 1, "loop": true,
//                     "behaviours": ["FlyBehaviour"],
//                     "transitions": [ { "to": "Run", "conditions": [ { "param": "Run" } ],
//                                        "exitTime": 0.9, "duration": 0.1, "offset": 0 } ] } ],
//       "anyState": [ { "to": "Jump", "conditions": [ { "param": "JumpT" } ], "duration": 0.05 } ] } ] }
//
// Conditions: { "param": P, "op": "if" | "ifNot" | "greater" | "less" | "equals" | "notEqual",
// "value": x }; "if" (the default) means a trigger is set or a bool is true. A
// transition with "exitTime" waits until the state's normalised time reaches it
// (in a looping state: each time the loop passes that fraction). "duration" is
// the cross-fade in seconds. Triggers that a transition used are reset when it fires.
//
// A controller naming an unknown state, parameter or behaviour is reported by
// name and marked broken: animators then hold the entry state and run no
// transitions or behaviours, so bad data never throws a character around.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/Asset.h"

namespace kf {

enum class AnimParamType { Trigger = 0, Bool = 1, Float = 2, Int = 3 };
enum class ConditionOp { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Trigger;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimCondition {
  int param = -1;
  ConditionOp op = ConditionOp::If;
  float value = 0;
};

struct AnimTransition {
  int to = -1;  // state index in the layer
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
  float duration = 0.1f;  // seconds
  float offset = 0;       // normalised start time of the destination
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // may be empty: the state holds the pose it inherits
  float speed = 1;
  bool loop = false;
  std::vector<std::string> behaviours;
  std::vector<AnimTransition> transitions;
  float length() const { return clip ? clip->length : 1.0f; }
};

struct AnimLayer {
  std::string name;
  float weight = 1;
  int entry = 0;
  std::vector<std::string> mask;  // bone path prefixes; empty: everything
  std::vector<AnimState> states;
  std::vector<AnimTransition> anyState;
  int FindState(const std::string& n) const;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kAssetKind = "animator";

  std::vector<AnimParam> parameters;
  std::vector<AnimLayer> layers;
  // Every problem found while reading, each naming what it is about.
  std::vector<std::string> errors;
  bool broken() const { return !errors.empty(); }

  int FindParameter(const std::string& n) const;
  int FindLayer(const std::string& n) const;

  // Parses a controller. A structurally unreadable file returns null with
  // `error`; naming problems (unknown states, parameters, behaviours, clips)
  // return a broken controller whose `errors` list them.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& where, std::string& error);
  static std::shared_ptr<AnimatorController> FromText(const std::string& text, const std::string& where,
                                                      std::string& error);

 private:
  std::unordered_map<std::string, int> paramIndex_;
};

}  // namespace kf
