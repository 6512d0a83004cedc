#include "platform/anim/AnimatorController.h"

#include "platform/assets/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "platform/anim/StateBehaviour.h"
#include "platform/log/Log.h"

namespace kf {
namespace {

// Structural failures (wrong JSON types, unknown members) stop the read.
struct Reader {
  std::string where;
  std::string error;
  bool Fail(const std::string& at, const std::string& what) {
    if (error.empty()) error = where + ": " + at + ": " + what;
    return false;
  }
  bool Members(const Json& j, const std::string& at, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) return Fail(at, "expected an object");
    for (auto& [k, v] : j.items()) {
      bool ok = k == "comment";
      for (const char* a : allowed) ok |= k == a;
      if (!ok) return Fail(at, "unknown member \"" + k + "\"");
    }
    return true;
  }
  bool Number(const Json& j, const char* key, float& out, const std::string& at) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number() || !std::isfinite(j[key].get<float>())) return Fail(at, std::string("\"") + key + "\" must be a number");
    out = j[key].get<float>();
    return true;
  }
  bool Text(const Json& j, const char* key, std::string& out, const std::string& at, bool required) {
    if (!j.contains(key)) return required ? Fail(at, std::string("\"") + key + "\" is missing") : true;
    if (!j[key].is_string()) return Fail(at, std::string("\"") + key + "\" must be text");
    out = j[key].get<std::string>();
    return true;
  }
  bool Flag(const Json& j, const char* key, bool& out, const std::string& at) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return Fail(at, std::string("\"") + key + "\" must be true or false");
    out = j[key].get<bool>();
    return true;
  }
};

bool ParseOp(const std::string& s, ConditionOp& op) {
  static const std::pair<const char*, ConditionOp> ops[] = {
      {"if", ConditionOp::If},       {"ifNot", ConditionOp::IfNot},   {"greater", ConditionOp::Greater},
      {"less", ConditionOp::Less},   {"equals", ConditionOp::Equals}, {"notEqual", ConditionOp::NotEqual}};
  for (auto& [n, o] : ops)
    if (s == n) {
      op = o;
      return true;
    }
  return false;
}

}  // namespace

int AnimLayer::FindState(const std::string& n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
  auto it = paramIndex_.find(n);
  return it == paramIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(const std::string& n) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// Reads a controller in the order the file nests: parameters, then each layer (its
// settings, its state names, each state's clip, behaviours and transitions with their
// conditions, the any-state transitions, the entry). Every step returns false on a
// structural failure (the Reader holds the message, and the read stops); naming problems
// go to the controller's errors and the read goes on, leaving out what they would break.
struct ControllerReader {
  Reader& r;
  AnimatorController& c;
  const std::string& where;

  // One entry of "parameters". Ints round their default.
  bool Parameter(const Json& p, const std::string& at, AnimParam& param) {
    if (!r.Members(p, at, {"name", "type", "default"})) return false;
    std::string type;
    if (!r.Text(p, "name", param.name, at, true) || !r.Text(p, "type", type, at, true)) return false;
    if (type == "trigger") param.type = AnimParamType::Trigger;
    else if (type == "bool") param.type = AnimParamType::Bool;
    else if (type == "float") param.type = AnimParamType::Float;
    else if (type == "int") param.type = AnimParamType::Int;
    else return r.Fail(at, "\"type\" must be \"trigger\", \"bool\", \"float\" or \"int\"");
    if (p.contains("default")) {
      const Json& d = p["default"];
      if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
      else if (d.is_number() && std::isfinite(d.get<float>())) param.defaultValue = d.get<float>();
      else return r.Fail(at, "\"default\" must be a number or true/false");
      if (param.type == AnimParamType::Int) param.defaultValue = std::round(param.defaultValue);
    }
    return true;
  }

  // "parameters" into c.parameters; a name declared again is reported and the later one dropped.
  bool Parameters(const Json& j) {
    if (!j.contains("parameters")) return true;
    if (!j["parameters"].is_array()) return r.Fail("parameters", "expected a list");
    std::set<std::string> names;
    for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
      AnimParam param;
      if (!Parameter(j["parameters"][i], "parameters[" + std::to_string(i) + "]", param)) return false;
      if (!names.insert(param.name).second) {
        c.errors.push_back(where + ": parameter \"" + param.name + "\" is declared twice");
        continue;
      }
      c.parameters.push_back(param);
    }
    return true;
  }

  // A layer's name, weight, entry name and mask. Only the first layer weighs 1 unless told.
  bool LayerSettings(const Json& lj, std::size_t li, const std::string& lat, AnimLayer& layer, std::string& entry) {
    if (!r.Members(lj, lat, {"name", "weight", "entry", "mask", "states", "anyState"})) return false;
    layer.weight = li == 0 ? 1.0f : 0.0f;
    if (!r.Text(lj, "name", layer.name, lat, false) || !r.Number(lj, "weight", layer.weight, lat) ||
        !r.Text(lj, "entry", entry, lat, false))
      return false;
    if (layer.name.empty()) layer.name = li == 0 ? "Base" : "Layer " + std::to_string(li);
    if (lj.contains("mask")) {
      if (!lj["mask"].is_array()) return r.Fail(lat, "\"mask\" must be a list of bone paths");
      for (auto& m : lj["mask"]) {
        if (!m.is_string()) return r.Fail(lat, "\"mask\" must be a list of bone paths");
        layer.mask.push_back(m.get<std::string>());
      }
    }
    return true;
  }

  // The layer's states by name only, so that transitions may point forward.
  bool StateNames(const Json& lj, const std::string& lat, const std::string& lname, AnimLayer& layer) {
    if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
      return r.Fail(lat, "\"states\" must be a non-empty list");
    std::set<std::string> seen;
    for (std::size_t si = 0; si < lj["states"].size(); ++si) {
      const Json& sj = lj["states"][si];
      std::string sat = lat + ".states[" + std::to_string(si) + "]";
      AnimState st;
      if (!r.Members(sj, sat, {"name", "clip", "speed", "loop", "behaviours", "transitions"}) ||
          !r.Text(sj, "name", st.name, sat, true))
        return false;
      if (!seen.insert(st.name).second) c.errors.push_back(lname + ": state \"" + st.name + "\" is declared twice");
      layer.states.push_back(std::move(st));
    }
    return true;
  }

  // One condition of a transition. A condition on an unknown parameter, or one whose op does
  // not fit the parameter's type, is reported and clears `ok` (the transition is dropped).
  bool Condition(const Json& cj, const std::string& cat, const std::string& lname, const std::string& owner,
                 AnimTransition& t, bool& ok) {
    if (!r.Members(cj, cat, {"param", "op", "value"})) return false;
    std::string pname, op = "if";
    AnimCondition cond;
    if (!r.Text(cj, "param", pname, cat, true) || !r.Text(cj, "op", op, cat, false) ||
        !r.Number(cj, "value", cond.value, cat))
      return false;
    if (!ParseOp(op, cond.op)) return r.Fail(cat, "unknown \"op\" \"" + op + "\"");
    cond.param = c.FindParameter(pname);
    if (cond.param < 0) {
      c.errors.push_back(lname + ": " + owner + ": condition on unknown parameter \"" + pname + "\"");
      ok = false;
      return true;
    }
    AnimParamType pt = c.parameters[cond.param].type;
    bool fits = (pt == AnimParamType::Trigger && cond.op == ConditionOp::If) ||
                (pt == AnimParamType::Bool && (cond.op == ConditionOp::If || cond.op == ConditionOp::IfNot)) ||
                (pt == AnimParamType::Float && (cond.op == ConditionOp::Greater || cond.op == ConditionOp::Less)) ||
                (pt == AnimParamType::Int && cond.op >= ConditionOp::Greater);
    if (!fits) {
      c.errors.push_back(lname + ": " + owner + ": condition \"" + op + "\" does not fit parameter \"" + pname + "\"");
      ok = false;
      return true;
    }
    t.conditions.push_back(cond);
    return true;
  }

  // One transition, added to `out` unless it names an unknown state, has a dropped condition,
  // or (from any state) has nothing to wait for: that one would fire every frame.
  bool Transition(const Json& tj, const std::string& tat, const std::string& lname, const std::string& owner,
                  const AnimLayer& layer, std::vector<AnimTransition>& out, bool any) {
    if (!r.Members(tj, tat, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}))
      return false;
    AnimTransition t;
    std::string to;
    if (!r.Text(tj, "to", to, tat, true) || !r.Number(tj, "duration", t.duration, tat) ||
        !r.Number(tj, "offset", t.offset, tat) || !r.Flag(tj, "canTransitionToSelf", t.canTransitionToSelf, tat))
      return false;
    if (tj.contains("exitTime")) {
      t.hasExitTime = true;
      if (!r.Number(tj, "exitTime", t.exitTime, tat)) return false;
      if (t.exitTime < 0) return r.Fail(tat, "\"exitTime\" must be >= 0");
    }
    if (t.duration < 0) t.duration = 0;
    t.to = layer.FindState(to);
    bool ok = true;
    if (t.to < 0) {
      c.errors.push_back(lname + ": " + owner + ": transition to unknown state \"" + to + "\"");
      ok = false;
    }
    if (tj.contains("conditions")) {
      const Json& cl = tj["conditions"];
      if (!cl.is_array()) return r.Fail(tat, "\"conditions\" must be a list");
      for (std::size_t ci = 0; ci < cl.size(); ++ci)
        if (!Condition(cl[ci], tat + ".conditions[" + std::to_string(ci) + "]", lname, owner, t, ok)) return false;
    }
    if (any && !t.hasExitTime && t.conditions.empty() && ok) {
      c.errors.push_back(lname + ": " + owner + ": a transition without conditions would fire every frame");
      ok = false;
    }
    if (ok) out.push_back(t);
    return true;
  }

  // A state's "transitions", or the layer's "anyState" (any = true).
  bool Transitions(const Json& list, const std::string& at, const std::string& lname, const std::string& owner,
                   const AnimLayer& layer, std::vector<AnimTransition>& out, bool any) {
    if (!list.is_array()) return r.Fail(at, "expected a list of transitions");
    for (std::size_t ti = 0; ti < list.size(); ++ti)
      if (!Transition(list[ti], at + "[" + std::to_string(ti) + "]", lname, owner, layer, out, any)) return false;
    return true;
  }

  // A state's behaviours; unknown names are reported and left out.
  bool Behaviours(const Json& sj, const std::string& sat, const std::string& lname, const std::string& owner,
                  AnimState& st) {
    if (!sj.contains("behaviours")) return true;
    if (!sj["behaviours"].is_array()) return r.Fail(sat, "\"behaviours\" must be a list of names");
    for (auto& b : sj["behaviours"]) {
      if (!b.is_string()) return r.Fail(sat, "\"behaviours\" must be a list of names");
      std::string bn = b.get<std::string>();
      if (!StateBehaviourRegistry::Known(bn))
        c.errors.push_back(lname + ": " + owner + ": unknown behaviour \"" + bn + "\"");
      else
        st.behaviours.push_back(bn);
    }
    return true;
  }

  // The rest of a named state: its clip, speed and loop, behaviours and transitions.
  bool State(const Json& sj, const std::string& sat, const std::string& lname, AnimLayer& layer, AnimState& st) {
    std::string owner = "state \"" + st.name + "\"";
    std::string clipName;
    if (!r.Text(sj, "clip", clipName, sat, false) || !r.Number(sj, "speed", st.speed, sat)) return false;
    if (!std::isfinite(st.speed)) st.speed = 1;
    if (!clipName.empty()) {
      st.clip = std::dynamic_pointer_cast<AnimationClip>(AssetDatabase::Load(AnimationClip::kAssetKind, clipName));
      // A missing clip leaves the state empty (the inherited pose); the
      // clip loader has already logged why, here we say who needed it.
      if (!st.clip) Log::Error(lname, ": ", owner, ": no clip \"", clipName, "\"");
    }
    // The clip's own loop flag unless the state says otherwise.
    st.loop = st.clip ? st.clip->loop : false;
    if (!r.Flag(sj, "loop", st.loop, sat)) return false;
    if (!Behaviours(sj, sat, lname, owner, st)) return false;
    return !sj.contains("transitions") ||
           Transitions(sj["transitions"], sat + ".transitions", lname, owner, layer, st.transitions, false);
  }

  // An unknown entry is reported and the layer starts in its first state.
  void Entry(const std::string& entry, const std::string& lname, AnimLayer& layer) {
    layer.entry = 0;
    if (entry.empty()) return;
    int e = layer.FindState(entry);
    if (e < 0) c.errors.push_back(lname + ": unknown entry state \"" + entry + "\"");
    else layer.entry = e;
  }

  bool Layer(const Json& lj, std::size_t li) {
    std::string lat = "layers[" + std::to_string(li) + "]";
    AnimLayer layer;
    std::string entry;
    if (!LayerSettings(lj, li, lat, layer, entry)) return false;
    std::string lname = where + ": layer \"" + layer.name + "\"";
    if (!StateNames(lj, lat, lname, layer)) return false;
    for (std::size_t si = 0; si < lj["states"].size(); ++si)
      if (!State(lj["states"][si], lat + ".states[" + std::to_string(si) + "]", lname, layer, layer.states[si]))
        return false;
    if (lj.contains("anyState") &&
        !Transitions(lj["anyState"], lat + ".anyState", lname, "any state", layer, layer.anyState, true))
      return false;
    Entry(entry, lname, layer);
    c.layers.push_back(std::move(layer));
    return true;
  }

  bool Layers(const Json& j) {
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
      return r.Fail("layers", "expected a non-empty list");
    for (std::size_t li = 0; li < j["layers"].size(); ++li)
      if (!Layer(j["layers"][li], li)) return false;
    return true;
  }
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& where,
                                                                 std::string& error) {
  Reader r{where, {}};
  auto c = std::make_shared<AnimatorController>();
  ControllerReader read{r, *c, where};
  if (!r.Members(j, "controller", {"parameters", "layers"}) || !read.Parameters(j)) {
    error = r.error;
    return nullptr;
  }
  // The conditions look parameters up by name.
  for (std::size_t i = 0; i < c->parameters.size(); ++i) c->paramIndex_[c->parameters[i].name] = static_cast<int>(i);
  if (!read.Layers(j)) {
    error = r.error;
    return nullptr;
  }
  for (auto& e : c->errors) Log::Error(e);
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& text, const std::string& where,
                                                                 std::string& error) {
  const auto j = ParseJson(text, where, error, JsonShape::Any);
  if (!j) return nullptr;
  return FromJson(*j, where, error);
}

}  // namespace kf
