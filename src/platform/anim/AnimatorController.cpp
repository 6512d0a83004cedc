#include "platform/anim/AnimatorController.h"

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

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& where,
                                                                 std::string& error) {
  Reader r{where, {}};
  auto c = std::make_shared<AnimatorController>();
  auto fail = [&]() -> std::shared_ptr<AnimatorController> {
    error = r.error;
    return nullptr;
  };
  if (!r.Members(j, "controller", {"parameters", "layers"})) return fail();

  // Parameters.
  if (j.contains("parameters")) {
    if (!j["parameters"].is_array()) return r.Fail("parameters", "expected a list"), fail();
    for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
      const Json& p = j["parameters"][i];
      std::string at = "parameters[" + std::to_string(i) + "]";
      if (!r.Members(p, at, {"name", "type", "default"})) return fail();
      AnimParam param;
      std::string type;
      if (!r.Text(p, "name", param.name, at, true) || !r.Text(p, "type", type, at, true)) return fail();
      if (type == "trigger") param.type = AnimParamType::Trigger;
      else if (type == "bool") param.type = AnimParamType::Bool;
      else if (type == "float") param.type = AnimParamType::Float;
      else if (type == "int") param.type = AnimParamType::Int;
      else return r.Fail(at, "\"type\" must be \"trigger\", \"bool\", \"float\" or \"int\""), fail();
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else if (d.is_number() && std::isfinite(d.get<float>())) param.defaultValue = d.get<float>();
        else return r.Fail(at, "\"default\" must be a number or true/false"), fail();
        if (param.type == AnimParamType::Int) param.defaultValue = std::round(param.defaultValue);
      }
      if (c->paramIndex_.count(param.name)) {
        c->errors.push_back(where + ": parameter \"" + param.name + "\" is declared twice");
        continue;
      }
      c->paramIndex_[param.name] = static_cast<int>(c->parameters.size());
      c->parameters.push_back(param);
    }
  }

  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
    return r.Fail("layers", "expected a non-empty list"), fail();

  for (std::size_t li = 0; li < j["layers"].size(); ++li) {
    const Json& lj = j["layers"][li];
    std::string lat = "layers[" + std::to_string(li) + "]";
    if (!r.Members(lj, lat, {"name", "weight", "entry", "mask", "states", "anyState"})) return fail();
    AnimLayer layer;
    layer.weight = li == 0 ? 1.0f : 0.0f;
    std::string entry;
    if (!r.Text(lj, "name", layer.name, lat, false) || !r.Number(lj, "weight", layer.weight, lat) ||
        !r.Text(lj, "entry", entry, lat, false))
      return fail();
    if (layer.name.empty()) layer.name = li == 0 ? "Base" : "Layer " + std::to_string(li);
    std::string lname = where + ": layer \"" + layer.name + "\"";
    if (lj.contains("mask")) {
      if (!lj["mask"].is_array()) return r.Fail(lat, "\"mask\" must be a list of bone paths"), fail();
      for (auto& m : lj["mask"]) {
        if (!m.is_string()) return r.Fail(lat, "\"mask\" must be a list of bone paths"), fail();
        layer.mask.push_back(m.get<std::string>());
      }
    }
    if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
      return r.Fail(lat, "\"states\" must be a non-empty list"), fail();

    // Names first, so transitions may point forward.
    std::set<std::string> seen;
    for (std::size_t si = 0; si < lj["states"].size(); ++si) {
      const Json& sj = lj["states"][si];
      std::string sat = lat + ".states[" + std::to_string(si) + "]";
      AnimState st;
      if (!r.Members(sj, sat, {"name", "clip", "speed", "loop", "behaviours", "transitions"}) ||
          !r.Text(sj, "name", st.name, sat, true))
        return fail();
      if (!seen.insert(st.name).second) c->errors.push_back(lname + ": state \"" + st.name + "\" is declared twice");
      layer.states.push_back(std::move(st));
    }

    auto readTransitions = [&](const Json& list, const std::string& at, const std::string& owner,
                               std::vector<AnimTransition>& out, bool any) -> bool {
      if (!list.is_array()) return r.Fail(at, "expected a list of transitions");
      for (std::size_t ti = 0; ti < list.size(); ++ti) {
        const Json& tj = list[ti];
        std::string tat = at + "[" + std::to_string(ti) + "]";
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
          c->errors.push_back(lname + ": " + owner + ": transition to unknown state \"" + to + "\"");
          ok = false;
        }
        if (tj.contains("conditions")) {
          const Json& cl = tj["conditions"];
          if (!cl.is_array()) return r.Fail(tat, "\"conditions\" must be a list");
          for (std::size_t ci = 0; ci < cl.size(); ++ci) {
            const Json& cj = cl[ci];
            std::string cat = tat + ".conditions[" + std::to_string(ci) + "]";
            if (!r.Members(cj, cat, {"param", "op", "value"})) return false;
            std::string pname, op = "if";
            AnimCondition cond;
            if (!r.Text(cj, "param", pname, cat, true) || !r.Text(cj, "op", op, cat, false) ||
                !r.Number(cj, "value", cond.value, cat))
              return false;
            if (!ParseOp(op, cond.op)) return r.Fail(cat, "unknown \"op\" \"" + op + "\"");
            cond.param = c->FindParameter(pname);
            if (cond.param < 0) {
              c->errors.push_back(lname + ": " + owner + ": condition on unknown parameter \"" + pname + "\"");
              ok = false;
              continue;
            }
            AnimParamType pt = c->parameters[cond.param].type;
            bool fits = (pt == AnimParamType::Trigger && cond.op == ConditionOp::If) ||
                        (pt == AnimParamType::Bool && (cond.op == ConditionOp::If || cond.op == ConditionOp::IfNot)) ||
                        (pt == AnimParamType::Float && (cond.op == ConditionOp::Greater || cond.op == ConditionOp::Less)) ||
                        (pt == AnimParamType::Int && cond.op >= ConditionOp::Greater);
            if (!fits) {
              c->errors.push_back(lname + ": " + owner + ": condition \"" + op + "\" does not fit parameter \"" +
                                  pname + "\"");
              ok = false;
              continue;
            }
            t.conditions.push_back(cond);
          }
        }
        if (any && !t.hasExitTime && t.conditions.empty() && ok) {
          c->errors.push_back(lname + ": " + owner + ": a transition without conditions would fire every frame");
          ok = false;
        }
        if (ok) out.push_back(t);
      }
      return true;
    };

    for (std::size_t si = 0; si < lj["states"].size(); ++si) {
      const Json& sj = lj["states"][si];
      std::string sat = lat + ".states[" + std::to_string(si) + "]";
      AnimState& st = layer.states[si];
      std::string owner = "state \"" + st.name + "\"";
      std::string clipName;
      if (!r.Text(sj, "clip", clipName, sat, false) || !r.Number(sj, "speed", st.speed, sat)) return fail();
      if (!std::isfinite(st.speed)) st.speed = 1;
      if (!clipName.empty()) {
        st.clip = std::dynamic_pointer_cast<AnimationClip>(AssetDatabase::Load(AnimationClip::kAssetKind, clipName));
        // A missing clip leaves the state empty (the inherited pose); the
        // clip loader has already logged why, here we say who needed it.
        if (!st.clip) Log::Error(lname, ": ", owner, ": no clip \"", clipName, "\"");
      }
      st.loop = st.clip ? st.clip->loop : false;
      if (!r.Flag(sj, "loop", st.loop, sat)) return fail();
      if (sj.contains("behaviours")) {
        if (!sj["behaviours"].is_array()) return r.Fail(sat, "\"behaviours\" must be a list of names"), fail();
        for (auto& b : sj["behaviours"]) {
          if (!b.is_string()) return r.Fail(sat, "\"behaviours\" must be a list of names"), fail();
          std::string bn = b.get<std::string>();
          if (!StateBehaviourRegistry::Known(bn)) c->errors.push_back(lname + ": " + owner + ": unknown behaviour \"" + bn + "\"");
          else st.behaviours.push_back(bn);
        }
      }
      if (sj.contains("transitions") && !readTransitions(sj["transitions"], sat + ".transitions", owner, st.transitions, false))
        return fail();
    }
    if (lj.contains("anyState") && !readTransitions(lj["anyState"], lat + ".anyState", "any state", layer.anyState, true))
      return fail();

    layer.entry = 0;
    if (!entry.empty()) {
      int e = layer.FindState(entry);
      if (e < 0) c->errors.push_back(lname + ": unknown entry state \"" + entry + "\"");
      else layer.entry = e;
    }
    c->layers.push_back(std::move(layer));
  }
  for (auto& e : c->errors) Log::Error(e);
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& text, const std::string& where,
                                                                 std::string& error) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = where + ": not valid JSON";
    return nullptr;
  }
  return FromJson(j, where, error);
}

}  // namespace kf
