#pragma once
// The animation clips a model file carries (glTF animations), as clips the
// animator plays: one curve per animated bone channel, its path the bone's
// path below the skeleton's top bone ("Hips/Spine"), so a clip made on the
// humanoid rig in a modelling tool plays on the game's humanoid rig.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/render/Model.h"

namespace kf {

// The clip named `clip` of `model` (the first when `clip` is empty), or null.
std::shared_ptr<AnimationClip> ClipOfModel(const Model& model, const std::string& clip = "", bool loop = true);
std::vector<std::shared_ptr<AnimationClip>> ClipsOfModel(const Model& model, bool loop = true);

}  // namespace kf
