#pragma once
// Keyframed animation clips (asset kind "clip", files under assets/anim/clips).
//
//   { "length": 0.8, "loop": true, "interpolation": "smooth",
//     "curves": [
//       { "path": "Hips", "position": [[0, [0, 0.95, 0]], [0.4, [0, 0.9, 0]]] },
//       { "path": "Hips/Spine", "rotation": [[0, [8, 0, 0]], [0.8, [8, 0, 0]]] },
//       { "path": "", "scale": [[0, [1, 1, 1]], [0.1, [1.2, 1.2, 1]]] },
//       { "path": "Icon", "property": "Image.alpha", "keys": [[0, 0], [0.2, 1]] } ] }
//
// A path names a transform below the animated object by child names ("" is the
// object itself). Rotations are local Euler degrees (Z, X, Y as Transform), or
// four numbers for a quaternion [x, y, z, w]. A property curve animates one
// float of a component ("Type.field", "Type.field.x" for a vector member), see
// PropertyBindings. Interpolation: "step", "linear" or "smooth" (Catmull-Rom,
// which keeps motion flowing through the keys; a looping clip wraps its tangents).
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Transform.h"

namespace kf {

enum class ClipChannel { Position = 0, Rotation = 1, Scale = 2, Property = 3 };
enum class ClipInterpolation { Step = 0, Linear = 1, Smooth = 2 };

struct ClipCurve {
  std::string path;
  ClipChannel channel = ClipChannel::Position;
  std::string property;  // for ClipChannel::Property
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  std::vector<float> times;  // strictly increasing
  std::vector<Vec4> values;  // xyz for vectors, xyzw for quaternions, x for a property
};

class AnimationClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "clip";

  float length = 1.0f;  // seconds; at least the last key's time
  bool loop = false;    // the default for states that do not say
  std::vector<ClipCurve> curves;

  // The value of curve `i` at `time` seconds (clamped to the keys; a looping
  // clip's time should be wrapped by the caller).
  Vec4 Sample(std::size_t i, float time) const;

  // Parses a clip; null and a message naming the member on failure.
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& where, std::string& error);
  static std::shared_ptr<AnimationClip> FromText(const std::string& text, const std::string& where,
                                                 std::string& error);
};

// Blends of channel values: vectors lerp, rotations take the shorter way round.
Vec4 BlendChannel(ClipChannel c, const Vec4& a, const Vec4& b, float t);
inline Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
inline Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Registers the "clip", "animator" and "rig" asset kinds (once; safe to call again).
void RegisterAnimationAssetKinds();

}  // namespace kf
