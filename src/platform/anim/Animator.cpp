/*
 * Plays a controller's layered state machines on the transforms and component fields at and below
 * one object. Evaluate applies a waiting restart, binds curves to channels if needed, lets
 * UpdateLayer advance each layer, has WritePose blend and write the result, and ends with the IK
 * pass. The runtime arrays are built for bound_, which may trail behind `controller` until
 * RestartNow. Behaviour callbacks run in the middle of this and may ask for a restart, so
 * evaluating_ and restartPending_ hold the rebuilding back until the layer loop is over.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IkMath.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace kf {
namespace {

const char* TypeName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Trigger: return "trigger";
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Float: return "float";
    case AnimParamType::Int: return "int";
  }
  return "?";
}

// True when `path` is `prefix` or lies below it.
bool UnderPath(const std::string& path, const std::string& prefix) {
  if (prefix.empty()) return true;
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  // The match must end at a path separator: "Hips/Spine" lies below "Hips", but "HipsExtra" does
  // not.
  return path.size() == prefix.size() || path[prefix.size()] == '/';
}

// A clip's local time for a state's normalised time.
float ClipTime(const AnimState& s, float norm) {
  float len = s.length();
  if (s.loop) {
    // Subtracting the floor also wraps negative time from backward play: -0.25 becomes 0.75, and
    // 2.25 becomes 0.25, which is 0.2 s of a 0.8 s state.
    float f = norm - std::floor(norm);
    return f * len;
  }
  return std::clamp(norm, 0.0f, 1.0f) * len;
}

}  // namespace

Animator::~Animator() = default;

void Animator::Describe(FieldVisitor& f) {
  f("controller", controller);
  f("updateMode", updateMode);
  f("speed", speed);
}

void Animator::OnEnable() { Restart(); }

void Animator::OnDestroy() {
  onAnimatorIK.Clear();
  stateEntered.Clear();
  stateExited.Clear();
  post_.clear();
}

void Animator::LateUpdate() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Evaluate(dt);
}

// Called from a behaviour, this leaves the old controller's runtime in use until the update ends,
// since Restart only notes the request.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller = AssetRef<AnimatorController>(std::move(c));
  Restart();
}

// Only marks the bindings stale; the next Evaluate resolves them. Bind then takes the pose the
// bones have at that moment as the rest pose.
void Animator::Rebind() {
  bindingsValid_ = false;
  rigLooked_ = false;
}

void Animator::Restart() {
  if (evaluating_ && controller.shared() == bound_) {
    // Asked from inside a state behaviour (a disable and enable): parameters
    // and weights go back at once, so what the caller sets next stands; the
    // states and their behaviours - one of which is running now - are
    // replaced once this update is over.
    const AnimatorController* c = bound_.get();
    if (c) {
      for (std::size_t i = 0; i < c->parameters.size(); ++i) params_[i] = c->parameters[i].defaultValue;
      // Starts at layer 1, because the base layer keeps full weight.
      for (std::size_t li = 1; li < layers_.size(); ++li) layers_[li].weight = std::clamp(c->layers[li].weight, 0.0f, 1.0f);
    }
    restartPending_ = true;
    return;
  }
  if (evaluating_) {
    restartPending_ = true;  // a new controller: everything waits for the end of the update
    return;
  }
  RestartNow(false);
}

// Fresh runtime for the current controller: entry states, new behaviour
// instances, and (unless kept) default parameters and layer weights.
// Bindings survive unless the controller changed.
void Animator::RestartNow(bool keepValues) {
  restartPending_ = false;
  const auto& c = controller.shared();
  const bool same = c == bound_;
  if (!same) {
    bound_ = c;
    bindingsValid_ = false;
    // Kept values are stored by index, which means nothing in another controller's parameter list.
    keepValues = false;
  }
  // Saved before layers_ is cleared, for the case where the weights are to be kept.
  std::vector<float> weights;
  for (auto& l : layers_) weights.push_back(l.weight);
  // Resizing leaves existing entries alone, and that is how parameters survive when keepValues is
  // set.
  params_.resize(c ? c->parameters.size() : 0);
  layers_.clear();
  if (!c) return;
  if (!keepValues)
    for (std::size_t i = 0; i < c->parameters.size(); ++i) params_[i] = c->parameters[i].defaultValue;
  layers_.resize(c->layers.size());
  for (std::size_t li = 0; li < c->layers.size(); ++li) {
    const AnimLayer& L = c->layers[li];
    LayerRt& r = layers_[li];
    r.current = L.entry;
    r.weight = li == 0 ? 1.0f : keepValues && li < weights.size() ? weights[li] : std::clamp(L.weight, 0.0f, 1.0f);
    // The entry state's callbacks wait for the first UpdateLayer, where evaluating_ is set and a
    // restart asked for by a behaviour can be put off.
    r.pendingEnter = true;
    r.states.resize(L.states.size());
    // A broken controller gets no behaviours; UpdateLayer also skips its transitions.
    if (!c->broken())
      for (std::size_t si = 0; si < L.states.size(); ++si)
        for (auto& bn : L.states[si].behaviours)
          if (auto b = StateBehaviourRegistry::Create(bn)) r.states[si].behaviours.push_back(std::move(b));
  }
}

// Works in two passes: every curve is resolved to a channel first, then the masks are built,
// because their size depends on the final number of channels.
void Animator::Bind() {
  // Set even if some bones turn out to be missing, so the search is not repeated every update.
  // Rebind or a new controller starts it again.
  bindingsValid_ = true;
  // The rest pose is read from the bones as they are now; the controller
  // writes every channel it owns from the next update on.
  channels_.clear();
  curveMap_.clear();
  masks_.clear();
  const AnimatorController* c = bound_.get();
  if (!c) return;
  // Gives the index of the channel a curve drives, or -1 when its target cannot be found. Curves
  // of different clips with the same kind and path share one channel, which lets states and layers
  // blend with each other.
  auto channelFor = [&](const ClipCurve& curve) -> int {
    // Property channels add the field to the path, so two fields of one object stay apart: path
    // "Icon" with "Image.alpha" becomes "Icon#Image.alpha".
    std::string key = curve.channel == ClipChannel::Property ? curve.path + "#" + curve.property : curve.path;
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].kind == curve.channel &&
          (curve.channel == ClipChannel::Property ? channels_[i].path == key : channels_[i].path == curve.path))
        return static_cast<int>(i);
    Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
    if (!t) {
      // insert reports whether the text was new, so each missing bone is logged once per animator.
      if (warned_.insert("bone:" + curve.path).second)
        Log::Warning(gameObject().name, ": animator: no bone \"", curve.path, "\" for controller \"",
                     c->assetName(), "\"");
      return -1;
    }
    Channel ch;
    ch.target = Ref<Transform>(t);
    ch.kind = curve.channel;
    ch.path = key;
    switch (curve.channel) {
      case ClipChannel::Position: ch.rest = Vec4(t->localPosition(), 0); break;
      case ClipChannel::Rotation: ch.rest = FromQuat(t->localRotation()); break;
      case ClipChannel::Scale: ch.rest = Vec4(t->localScale(), 0); break;
      case ClipChannel::Property: {
        std::string err;
        ch.property = PropertyBindings::Resolve(t->gameObject(), curve.property, err);
        if (!ch.property) {
          if (warned_.insert("prop:" + key).second) Log::Warning(gameObject().name, ": animator: ", err);
          return -1;
        }
        ch.rest = Vec4(ch.property->get(), 0, 0, 0);
        break;
      }
    }
    channels_.push_back(std::move(ch));
    return static_cast<int>(channels_.size() - 1);
  };
  curveMap_.assign(c->layers.size(), {});
  masks_.assign(c->layers.size(), {});
  for (std::size_t li = 0; li < c->layers.size(); ++li) {
    curveMap_[li].resize(c->layers[li].states.size());
    for (std::size_t si = 0; si < c->layers[li].states.size(); ++si) {
      const AnimState& s = c->layers[li].states[si];
      // Entry i of the map belongs to curve i of the clip. The -1 entries are stored as well, or
      // the later indices would no longer line up in SampleState.
      if (s.clip)
        for (auto& curve : s.clip->curves) curveMap_[li][si].push_back(channelFor(curve));
    }
  }
  for (std::size_t li = 0; li < c->layers.size(); ++li) {
    auto& mask = masks_[li];
    mask.assign(channels_.size(), 1);
    const auto& prefixes = c->layers[li].mask;
    // A layer without mask prefixes affects all channels.
    if (prefixes.empty()) continue;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
      // Cuts off the field part before comparing, so "Icon#Image.alpha" is tested as "Icon". A
      // path without '#' is used whole.
      std::string p = channels_[i].path.substr(0, channels_[i].path.find('#'));
      bool in = false;
      for (auto& pre : prefixes) in |= UnderPath(p, pre);
      mask[i] = in;
    }
  }
  pose_.assign(channels_.size(), Vec4(0.0f));
  bufA_ = bufB_ = layerBuf_ = pose_;
}

// ---- parameters ----

int Animator::ParamIndex(const std::string& name, AnimParamType want, bool forWrite) const {
  const AnimatorController* c = bound_.get();
  int i = c ? c->FindParameter(name) : -1;
  if (i < 0) {
    if (warned_.insert("param:" + name).second)
      Log::Warning(gameObject().name, ": animator has no parameter \"", name, "\"");
    return -1;
  }
  AnimParamType t = c->parameters[i].type;
  // Reading is looser than writing: GetBool works on a trigger, but SetBool on one is refused.
  // Float and int never stand in for each other.
  bool fits = t == want || (!forWrite && (t == AnimParamType::Trigger || t == AnimParamType::Bool) &&
                            (want == AnimParamType::Trigger || want == AnimParamType::Bool));
  if (!fits) {
    if (warned_.insert("type:" + name).second)
      Log::Warning(gameObject().name, ": animator parameter \"", name, "\" is a ", TypeName(t), ", not a ",
                   TypeName(want));
    return -1;
  }
  return i;
}

void Animator::SetTrigger(const std::string& name) {
  // A trigger is a parameter holding 1. It stays set until a transition that tests it starts,
  // ResetTrigger clears it or a restart restores the defaults.
  if (int i = ParamIndex(name, AnimParamType::Trigger, true); i >= 0) params_[i] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = ParamIndex(name, AnimParamType::Trigger, true); i >= 0) params_[i] = 0;
}
void Animator::SetBool(const std::string& name, bool v) {
  if (int i = ParamIndex(name, AnimParamType::Bool, true); i >= 0) params_[i] = v ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& name, float v) {
  // A value that is not finite is dropped and the parameter keeps its old one.
  if (!std::isfinite(v)) return;
  if (int i = ParamIndex(name, AnimParamType::Float, true); i >= 0) params_[i] = v;
}
void Animator::SetInteger(const std::string& name, int v) {
  // Parameters of all types share one float array, so integers are exact only up to 16777216 in
  // size.
  if (int i = ParamIndex(name, AnimParamType::Int, true); i >= 0) params_[i] = static_cast<float>(v);
}
bool Animator::GetBool(const std::string& name) const {
  int i = ParamIndex(name, AnimParamType::Bool, false);
  return i >= 0 && params_[i] != 0;
}
bool Animator::GetTrigger(const std::string& name) const {
  int i = ParamIndex(name, AnimParamType::Trigger, false);
  return i >= 0 && params_[i] != 0;
}
float Animator::GetFloat(const std::string& name) const {
  int i = ParamIndex(name, AnimParamType::Float, false);
  return i >= 0 ? params_[i] : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  int i = ParamIndex(name, AnimParamType::Int, false);
  return i >= 0 ? static_cast<int>(params_[i]) : 0;
}
bool Animator::HasParameter(const std::string& name) const {
  return bound_ && bound_->FindParameter(name) >= 0;
}

// ---- layers and states ----

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }
int Animator::GetLayerIndex(const std::string& name) const { return bound_ ? bound_->FindLayer(name) : -1; }
float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}
void Animator::SetLayerWeight(int layer, float weight) {
  // Calls for layer 0 are ignored without a warning.
  if (layer <= 0 || layer >= layerCount() || !std::isfinite(weight)) {
    if (layer != 0 && warned_.insert("layer:" + std::to_string(layer)).second)
      Log::Warning(gameObject().name, ": animator has no layer ", layer);
    return;
  }
  layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::Info(int li, int state, float norm) const {
  AnimatorStateInfo info;
  // A state of -1 gives the default info, which is what GetNextStateInfo returns while no fade is
  // running.
  if (!bound_ || state < 0) return info;
  const AnimState& s = bound_->layers[li].states[state];
  info.name = s.name;
  info.normalizedTime = norm;
  info.length = s.length();
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].current, layers_[layer].norm);
}
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].next, layers_[layer].nextNorm);
}
bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

void Animator::RequestState(const std::string& state, int layer, float time, float fade) {
  // Only records the request; UpdateLayer carries it out on the next update, and a later request
  // for the same layer replaces it. With a negative layer, the first layer that has the state
  // takes it.
  if (!bound_) return;
  if (bound_->broken()) {
    if (warned_.insert("broken-play").second)
      Log::Warning(gameObject().name, ": animator controller \"", bound_->assetName(),
                   "\" is broken; it stays in its entry state");
    return;
  }
  for (int li = 0; li < layerCount(); ++li) {
    if (layer >= 0 && li != layer) continue;
    int s = bound_->layers[li].FindState(state);
    if (s < 0) continue;
    layers_[li].pendingState = s;
    layers_[li].pendingTime = std::isfinite(time) ? time : 0.0f;
    layers_[li].pendingFade = fade;
    return;
  }
  if (warned_.insert("state:" + state).second)
    Log::Warning(gameObject().name, ": animator has no state \"", state, "\"");
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  // The negative fade makes StartTransition switch at once; CrossFade with duration 0 ends up on
  // the same path.
  RequestState(state, layer, normalizedTime, -1);
}
void Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedTime) {
  RequestState(state, layer, normalizedTime, std::max(0.0f, duration));
}

// ---- the update ----

void Animator::Notify(int li, int state, float norm, int which) {
  // `which` is 0 for enter, 1 for update and 2 for exit. Behaviours are told before the event
  // listeners, and updates raise no event.
  if (state < 0) return;
  AnimatorStateInfo info = Info(li, state, norm);
  // A behaviour may restart the animator from inside its callback: the rest wait.
  auto& list = layers_[li].states[state].behaviours;
  for (std::size_t i = 0; i < list.size(); ++i) {
    StateBehaviour* b = list[i].get();
    if (which == 0) b->OnStateEnter(*this, info, li);
    else if (which == 1) b->OnStateUpdate(*this, info, li);
    else b->OnStateExit(*this, info, li);
    // The remaining behaviours and the event are skipped, because these states are about to be
    // replaced.
    if (restartPending_) return;
  }
  if (which == 0) stateEntered.Invoke(info, li);
  else if (which == 2) stateExited.Invoke(info, li);
}

void Animator::Enter(int li, int state) { Notify(li, state, li < layerCount() ? layers_[li].norm : 0, 0); }
void Animator::Exit(int li, int state, float norm) { Notify(li, state, norm, 2); }

// All conditions must hold, and so must the exit time if there is one; a transition with neither
// is ready at once. `prev` and `now` are the current state's normalised times before and after
// this step.
bool Animator::Ready(const AnimTransition& t, int li, float prev, float now) const {
  for (auto& cond : t.conditions) {
    float v = params_[cond.param];
    bool ok = false;
    switch (cond.op) {
      case ConditionOp::If: ok = v != 0; break;
      case ConditionOp::IfNot: ok = v == 0; break;
      case ConditionOp::Greater: ok = v > cond.value; break;
      case ConditionOp::Less: ok = v < cond.value; break;
      case ConditionOp::Equals: ok = v == cond.value; break;
      case ConditionOp::NotEqual: ok = v != cond.value; break;
    }
    if (!ok) return false;
  }
  if (!t.hasExitTime) return true;
  const AnimState& s = bound_->layers[li].states[layers_[li].current];
  if (now < t.exitTime) return false;
  if (!s.loop || t.exitTime >= 1) return true;
  // A looping state offers its exit each time the loop passes the fraction.
  return std::floor(now - t.exitTime) > std::floor(prev - t.exitTime);
}

void Animator::StartTransition(int li, const AnimTransition& t) {
  LayerRt& L = layers_[li];
  // Triggers are used up before any callback runs, so one set again by a behaviour during this
  // switch is still there for the next check.
  for (auto& cond : t.conditions)
    if (bound_->parameters[cond.param].type == AnimParamType::Trigger) params_[cond.param] = 0;
  if (L.next >= 0) {
    // Interrupted fade: the state fading in becomes the one we leave.
    Exit(li, L.current, L.norm);
    L.current = L.next;
    L.norm = L.nextNorm;
    L.next = -1;
  }
  // A cut: the old state hears its exit while it is still current, and the time is set before
  // Enter because Enter reports the layer's norm.
  if (t.duration <= 0) {
    Exit(li, L.current, L.norm);
    L.current = t.to;
    L.norm = L.prevNorm = t.offset;
    Enter(li, t.to);
    return;
  }
  L.next = t.to;
  L.nextNorm = t.offset;
  L.fadeElapsed = 0;
  L.fadeDuration = t.duration;
  // Calls Notify directly, since Enter would report the time of the state being left instead of
  // the new state's offset.
  Notify(li, t.to, t.offset, 0);
}

void Animator::UpdateLayer(int li, float dt) {
  const AnimatorController& c = *bound_;
  const AnimLayer& def = c.layers[li];
  // The first update of a fresh layer announces its entry state before any time passes.
  if (layers_[li].pendingEnter) {
    layers_[li].pendingEnter = false;
    layers_[li].norm = layers_[li].prevNorm = 0;
    Enter(li, layers_[li].current);
    if (restartPending_) return;
  }
  // The reference stays valid through the callbacks below: only RestartNow resizes layers_, and it
  // is held back while evaluating_ is set.
  LayerRt& L = layers_[li];
  if (L.pendingState >= 0) {
    int s = L.pendingState;
    // Cleared before the switch, so a Play called from one of its callbacks is kept for the next
    // update.
    L.pendingState = -1;
    AnimTransition t;
    t.to = s;
    t.offset = L.pendingTime;
    t.duration = L.pendingFade;
    StartTransition(li, t);
  }
  auto advance = [&](int state, float& norm) {
    const AnimState& s = def.states[state];
    // Normalised time counts state lengths: 0.02 s at speed 1 in a 0.8 s state adds 0.025. The
    // animator's and the state's speeds multiply, and a negative product plays backward.
    norm += dt * speed * s.speed / s.length();
  };
  L.prevNorm = L.norm;
  advance(L.current, L.norm);
  if (L.next >= 0) {
    advance(L.next, L.nextNorm);
    // The fade runs in plain seconds, unaffected by either speed.
    L.fadeElapsed += dt;
    if (L.fadeElapsed >= L.fadeDuration) {
      int old = L.current;
      float oldNorm = L.norm;
      // The new state becomes current before Exit is called, so a callback that asks for the
      // current state already sees it.
      L.current = L.next;
      L.prevNorm = L.norm = L.nextNorm;
      L.next = -1;
      Exit(li, old, oldNorm);
    }
  }
  if (!c.broken()) {
    const AnimTransition* fire = nullptr;
    // These are checked even during a fade and may interrupt it; the first ready one in list order
    // wins. `from` is the state fading in, so a fade is not restarted toward its own target unless
    // the transition allows that.
    for (auto& t : def.anyState) {
      int from = L.next >= 0 ? L.next : L.current;
      if ((t.to == from && !t.canTransitionToSelf) || !Ready(t, li, L.prevNorm, L.norm)) continue;
      fire = &t;
      break;
    }
    // A state's own transitions wait until a running fade is over, and are tried only when no
    // any-state transition fired.
    if (!fire && L.next < 0)
      for (auto& t : def.states[L.current].transitions)
        if (Ready(t, li, L.prevNorm, L.norm)) {
          fire = &t;
          break;
        }
    if (fire) StartTransition(li, *fire);
  }
  if (restartPending_) return;
  // Comes after the transitions, so a state entered by a cut gets its enter and its first update
  // in the same call.
  Notify(li, L.current, L.norm, 1);
  if (!restartPending_ && L.next >= 0) Notify(li, L.next, L.nextNorm, 1);
}

void Animator::SampleState(int li, int state, float norm, std::vector<Vec4>& buf) const {
  const AnimState& s = bound_->layers[li].states[state];
  if (!s.clip) return;
  const auto& map = curveMap_[li][state];
  const float t = ClipTime(s, norm);
  // Channels this state does not animate keep what `buf` already held, which is the result of the
  // layers below or the rest pose.
  for (std::size_t i = 0; i < map.size(); ++i)
    if (map[i] >= 0) buf[map[i]] = s.clip->Sample(i, t);
}

void Animator::WritePose() {
  const std::size_t n = channels_.size();
  // Starting from the rest pose each time lets a channel return to rest when no playing state
  // animates it.
  for (std::size_t i = 0; i < n; ++i) pose_[i] = channels_[i].rest;
  for (int li = 0; li < layerCount(); ++li) {
    const LayerRt& L = layers_[li];
    if (li > 0 && L.weight <= 0) continue;
    bufA_ = pose_;
    SampleState(li, L.current, L.norm, bufA_);
    if (L.next >= 0) {
      // Both sides of the fade start from the same pose, so a channel that only one state animates
      // fades between that state and the layers below.
      bufB_ = pose_;
      SampleState(li, L.next, L.nextNorm, bufB_);
      // A fade of 0.4 s that has run for 0.1 s gives t = 0.25.
      float t = std::clamp(L.fadeDuration > 0 ? L.fadeElapsed / L.fadeDuration : 1.0f, 0.0f, 1.0f);
      for (std::size_t i = 0; i < n; ++i) bufA_[i] = BlendChannel(channels_[i].kind, bufA_[i], bufB_[i], t);
    }
    const float w = li == 0 ? 1.0f : L.weight;
    // Masked-out channels pass through unchanged. Elsewhere a layer of weight 0.25 moves a value
    // of 0 toward 10 as far as 2.5.
    for (std::size_t i = 0; i < n; ++i)
      if (masks_[li][i]) pose_[i] = w >= 1 ? bufA_[i] : BlendChannel(channels_[i].kind, pose_[i], bufA_[i], w);
  }
  for (std::size_t i = 0; i < n; ++i) {
    Channel& ch = channels_[i];
    Transform* t = ch.target.get();
    // The target may be gone since Bind; its channel is then skipped.
    if (!t) continue;
    const Vec4& v = pose_[i];
    switch (ch.kind) {
      case ClipChannel::Position: t->SetLocalPosition(Vec3(v)); break;
      case ClipChannel::Rotation: t->SetLocalRotation(ToQuat(v)); break;
      case ClipChannel::Scale: t->SetLocalScale(Vec3(v)); break;
      case ClipChannel::Property:
        if (ch.property) ch.property->set(v.x);
        break;
    }
  }
}

void Animator::Evaluate(float dt) {
  if (evaluating_) return;  // a behaviour asked for an update from inside one
  // A bad or negative step counts as zero time: the pose is still written, but nothing advances.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (restartPending_) RestartNow(controller.shared() == bound_);
  // Catches a controller put into the field without a call to SetController.
  if (controller.shared() != bound_) RestartNow(false);
  if (bound_) {
    if (!bindingsValid_) Bind();
    evaluating_ = true;
    for (int li = 0; li < layerCount() && !restartPending_; ++li) UpdateLayer(li, dt);
    evaluating_ = false;
    // With the same controller the values are kept: Restart has already reset them, and what the
    // behaviour set afterwards has to stand.
    if (restartPending_ || controller.shared() != bound_) {
      // What a behaviour asked for; the pose follows next update.
      RestartNow(restartPending_ && controller.shared() == bound_);
      return;
    }
    // A behaviour may have called Rebind during the loop, and WritePose needs valid maps.
    if (!bindingsValid_) Bind();
    WritePose();
  }
  // Also runs without a controller, so goals and post-process solvers can work on an object that
  // plays no clips.
  RunIKPass(dt);
}

// ---- IK ----

void Animator::SetIKPosition(IKGoal goal, const Vec3& p) { goals_[static_cast<int>(goal)].position = p; }
void Animator::SetIKPositionWeight(IKGoal goal, float w) {
  goals_[static_cast<int>(goal)].weight = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}
void Animator::SetIKHintPosition(IKGoal goal, const Vec3& p) {
  goals_[static_cast<int>(goal)].hasHint = true;
  goals_[static_cast<int>(goal)].hint = p;
}
void Animator::SetLookAtPosition(const Vec3& p) { lookAt_ = p; }
void Animator::SetLookAtWeight(float w) { lookAtWeight_ = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }

void Animator::AddPostProcess(AnimPostProcess* p, const Ref<Component>& owner) {
  // Removing first keeps a solver from being listed twice; adding it again just replaces its
  // owner.
  RemovePostProcess(p);
  post_.push_back({p, owner});
  postSorted_ = false;
}

void Animator::RemovePostProcess(AnimPostProcess* p) {
  std::erase_if(post_, [p](const Post& e) { return e.p == p; });
}

void Animator::RunIKPass(float dt) {
  // Listeners come first, so the goals and weights they set count in this same pass.
  onAnimatorIK.Invoke(0);
  bool anyGoal = lookAtWeight_ > 0;
  for (auto& g : goals_) anyGoal |= g.weight > 0;
  HumanoidRig* rig = nullptr;
  if (anyGoal) {
    // Looked up once (and again after Rebind): most animators never set a goal.
    if (!rigLooked_) {
      // Set before the search, so an object without a rig is not searched again on every update.
      rigLooked_ = true;
      HumanoidRig* r = gameObject().GetComponent<HumanoidRig>();
      if (!r) r = gameObject().GetComponentInChildren<HumanoidRig>(true);
      rig_ = Ref<HumanoidRig>(r);
    }
    rig = rig_.get();
  }
  if (rig) {
    // Row g holds the upper, lower and end bone for goals_[g], so the rows must stay in the order
    // of the goal values. A limb with a missing bone is left as animated.
    static const HumanBone limbs[4][3] = {
        {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
        {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
        {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
        {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot}};
    for (int g = 0; g < 4; ++g) {
      if (goals_[g].weight <= 0) continue;
      Transform *a = rig->Bone(limbs[g][0]), *b = rig->Bone(limbs[g][1]), *c = rig->Bone(limbs[g][2]);
      if (a && b && c) SolveTwoBone(*a, *b, *c, goals_[g].position, goals_[g].hasHint ? &goals_[g].hint : nullptr,
                                    goals_[g].weight);
    }
    if (lookAtWeight_ > 0)
      if (Transform* head = rig->Bone(HumanBone::Head)) SolveLookAt(*head, lookAt_, Vec3(0, 0, 1), lookAtWeight_, 80);
  }
  // Entries whose owner is gone have to go before the sort, which calls into each solver.
  std::erase_if(post_, [](const Post& e) { return !e.owner; });
  if (!postSorted_) {
    // The stable sort keeps solvers of equal order in the sequence they were added. Their order is
    // read again only after another one is added.
    std::stable_sort(post_.begin(), post_.end(),
                     [](const Post& a, const Post& b) { return a.p->PostProcessOrder() < b.p->PostProcessOrder(); });
    postSorted_ = true;
  }
  auto list = post_;  // a solver may unregister itself while it runs
  // The owner is tested again for each entry, because an earlier solver in the list may have
  // destroyed or disabled a later one.
  for (auto& e : list)
    if (e.owner && e.owner->isActiveAndEnabled()) e.p->OnAnimatorPosed(*this, dt);
}

KF_REGISTER_COMPONENT(Animator);

}  // namespace kf
