#pragma once
// A character shown in 3D on an interface (the skin shop's preview, the
// after-reward panel): dressed in a skin template's body, holding a weapon
// that reads like it, turning slowly to and fro so the look reads in 3D.
//
// What must stay true: the preview never shares a material with the stages'
// hero (every slot is a copy), and a template without a skinned body leaves
// the preview as it was.
#include <string>

namespace kf {

class GameObject;
class SkinnedMeshRenderer;
class Template;

// The outline width lives in this material property of the hero's and the weapon's materials.
inline constexpr const char* kPreviewOutlineProperty = "_Outline";
// Glows draw over the blade's swing trail and over other blended geometry.
inline constexpr int kPreviewGlowSortingOrder = 15;

// Gives `preview` the mesh of the template's first skinned renderer, each of its
// material slots a copy with `outline`. False when the template has no skinned body.
bool DressPreviewBody(SkinnedMeshRenderer& preview, const Template& skin, float outline);

// A weapon instantiated into a preview: the hero's and weapon materials (mat_player*,
// mat_weapon*) get `outline`, and its "Glow" child draws over the other blended geometry.
void OutlinePreviewWeapon(GameObject& weapon, float outline);

// The preview's yaw `time` seconds into its turn: `baseYaw` swayed by `swayDegrees`
// over `period` seconds (`fallbackPeriod` for a period that is not positive).
float PreviewYaw(float baseYaw, float swayDegrees, float period, float fallbackPeriod, float time);

}  // namespace kf
