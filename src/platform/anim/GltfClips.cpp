/*
 * Turns the animations stored in a loaded model into clips. Both lookups go through Convert, which
 * builds a new clip on every call, so a caller that wants to share one has to keep it.
 */
#include "platform/anim/GltfClips.h"

#include <algorithm>

namespace kf {
namespace {

std::shared_ptr<AnimationClip> Convert(const Model& model, const ModelAnimation& a, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->SetAssetName(model.assetName() + "/" + a.name);
  clip->loop = loop;
  // A pose with a single key at time 0 still gets a length of 1/60 s, so dividing by the length
  // stays defined.
  clip->length = std::max(a.length, 1.0f / 60.0f);
  for (const ModelAnimation::Channel& ch : a.channels) {
    ClipCurve c;
    c.path = ch.path;
    // Kinds other than 0 and 1 fall through to Scale.
    c.channel = ch.kind == 0 ? ClipChannel::Position : ch.kind == 1 ? ClipChannel::Rotation : ClipChannel::Scale;
    c.interpolation = ch.step ? ClipInterpolation::Step : ClipInterpolation::Linear;
    c.times = ch.times;
    c.values.assign(ch.values.begin(), ch.values.end());
    clip->curves.push_back(std::move(c));
  }
  return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> ClipOfModel(const Model& model, const std::string& clip, bool loop) {
  for (const ModelAnimation& a : model.animations)
    if (clip.empty() || a.name == clip) return Convert(model, a, loop);
  return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> ClipsOfModel(const Model& model, bool loop) {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (const ModelAnimation& a : model.animations) out.push_back(Convert(model, a, loop));
  return out;
}

}  // namespace kf
