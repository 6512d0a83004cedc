/*
 * Turns clip JSON into curves and samples them at a given time. FromText parses the text and
 * passes it to FromJson, which checks the members and lets ReadKeys fill each curve; the first
 * fault sets the error and returns null, so a half-read clip never gets out. Sample relies on what
 * this parsing ensures: at least one key in a curve and strictly rising times. BlendChannel is the
 * mixing rule for two values of one channel, used here between keys.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/assets/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace kf {
namespace {

// On failure `out` may hold the numbers read before the bad one, so callers must check the result
// first.
bool ReadNumbers(const Json& j, std::vector<float>& out) {
  if (!j.is_array()) return false;
  out.clear();
  for (auto& e : j) {
    if (!e.is_number()) return false;
    float v = e.get<float>();
    if (!std::isfinite(v)) return false;
    out.push_back(v);
  }
  return true;
}

// Bad input also returns Linear, so only `ok` tells it apart from a real "linear".
ClipInterpolation ParseInterpolation(const Json& j, bool& ok) {
  ok = true;
  if (j.is_string()) {
    auto s = j.get<std::string>();
    if (s == "step") return ClipInterpolation::Step;
    if (s == "linear") return ClipInterpolation::Linear;
    if (s == "smooth") return ClipInterpolation::Smooth;
  }
  ok = false;
  return ClipInterpolation::Linear;
}

// Reads [[time, value], ...] into a curve; `width` is the value's number count
// (1 for properties, 3 for vectors; rotations take 3 Euler degrees or 4 quaternion numbers).
bool ReadKeys(const Json& keys, ClipCurve& c, const std::string& where, std::string& error) {
  if (!keys.is_array() || keys.empty()) {
    error = where + ": expected a non-empty list of [time, value] keys";
    return false;
  }
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const Json& key = keys[k];
    std::string at = where + "[" + std::to_string(k) + "]";
    if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
      error = at + ": a key is [time, value]";
      return false;
    }
    float t = key[0].get<float>();
    if (!std::isfinite(t) || t < 0) {
      error = at + ": key time must be a finite number >= 0";
      return false;
    }
    // Equal times are refused too: Sample divides by the gap between neighbouring keys.
    if (!c.times.empty() && t <= c.times.back()) {
      error = at + ": key times must increase";
      return false;
    }
    Vec4 v(0.0f);
    if (c.channel == ClipChannel::Property) {
      if (!key[1].is_number() || !std::isfinite(key[1].get<float>())) {
        error = at + ": a property key's value is a number";
        return false;
      }
      v.x = key[1].get<float>();
    } else {
      std::vector<float> n;
      bool isRot = c.channel == ClipChannel::Rotation;
      if (!ReadNumbers(key[1], n) || !(n.size() == 3 || (isRot && n.size() == 4))) {
        error = at + (isRot ? ": a rotation is 3 Euler degrees or a quaternion [x, y, z, w]"
                            : ": a value is [x, y, z]");
        return false;
      }
      if (isRot) {
        // The file lists x, y, z, w but the Quat constructor takes w first, hence n[3] in front.
        // Authored quaternions are normalised because hand-written numbers are rarely of exact
        // unit length.
        Quat q = n.size() == 3 ? QuatFromEuler(Vec3(n[0], n[1], n[2])) : glm::normalize(Quat(n[3], n[0], n[1], n[2]));
        // Neighbouring keys on the same hemisphere, so blends take the short way.
        if (!c.values.empty() && glm::dot(ToQuat(c.values.back()), q) < 0) q = -q;
        v = FromQuat(q);
      } else {
        v = Vec4(n[0], n[1], n[2], 0);
      }
    }
    c.times.push_back(t);
    c.values.push_back(v);
  }
  return true;
}

// Cubic Hermite curve from p0 at s = 0 to p1 at s = 1, with m0 and m1 as slopes per whole segment.
// At s = 0.5 the weights of p0, m0, p1 and m1 are 0.5, 0.125, 0.5 and -0.125.
Vec4 Hermite(const Vec4& p0, const Vec4& p1, const Vec4& m0, const Vec4& m1, float s) {
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * m1;
}

}  // namespace

Vec4 BlendChannel(ClipChannel c, const Vec4& a, const Vec4& b, float t) {
  if (c == ClipChannel::Rotation) {
    // A quaternion and its negative are the same rotation; flipping b picks the one nearer to a.
    Vec4 bb = glm::dot(a, b) < 0 ? -b : b;
    Vec4 r = a + (bb - a) * t;
    float len = glm::length(r);
    // A straight blend shortens the quaternion: two perpendicular ones meet halfway at length
    // 0.71. A length near zero cannot be divided by, so a is kept.
    return len > 1e-6f ? r / len : a;
  }
  return a + (b - a) * t;
}

// Expects a valid curve index and at least one key; a time outside the keys holds the nearest end
// value.
Vec4 AnimationClip::Sample(std::size_t i, float time) const {
  const ClipCurve& c = curves[i];
  const std::size_t n = c.times.size();
  if (n == 1 || time <= c.times.front()) return c.values.front();
  if (time >= c.times.back()) return c.values.back();
  // upper_bound finds the first key after `time`, and the segment starts one before it. Keys at 0,
  // 0.4 and 0.8 with time 0.5 give k = 1 and s = 0.25. The end checks above ensure that key k + 1
  // exists.
  std::size_t k = std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin() - 1;
  const float t0 = c.times[k], t1 = c.times[k + 1];
  const float span = t1 - t0;
  const float s = (time - t0) / span;
  if (c.interpolation == ClipInterpolation::Step) return c.values[k];
  // Two keys have no inner neighbours to take slopes from, so a smooth curve is blended straight.
  if (c.interpolation == ClipInterpolation::Linear || n == 2) return BlendChannel(c.channel, c.values[k], c.values[k + 1], s);

  // Tangents from the neighbours; the ends of a looping clip borrow across the
  // seam (the last key repeats the first), a one-shot clip eases in and out.
  auto tangent = [&](std::size_t idx) -> Vec4 {
    std::size_t prev, next;
    float tp, tn;
    if (idx == 0 || idx == n - 1) {
      if (!loop || n < 3) return Vec4(0.0f);
      prev = n - 2;
      next = 1;
      // The first and last key get the same slope, so speed does not jump at the seam. Keys at 0,
      // 0.2, 0.6 and 0.8 give tp = -0.2 and tn = 0.2, so the value change from key 2 to key 1 is
      // divided by 0.4.
      tp = c.times[n - 2] - c.times[n - 1];  // relative to the seam
      tn = c.times[1] - c.times[0];
    } else {
      prev = idx - 1;
      next = idx + 1;
      tp = c.times[prev] - c.times[idx];
      tn = c.times[next] - c.times[idx];
    }
    Vec4 a = c.values[prev], b = c.values[next];
    if (c.channel == ClipChannel::Rotation && glm::dot(a, b) < 0) b = -b;
    return (b - a) / (tn - tp);
  };
  Vec4 p0 = c.values[k], p1 = c.values[k + 1];
  // The tangents are per second; multiplying by the span turns them into the per-segment slopes
  // Hermite expects.
  Vec4 r = Hermite(p0, p1, tangent(k) * span, tangent(k + 1) * span, s);
  if (c.channel == ClipChannel::Rotation) {
    // Hermite mixes the four numbers separately, so a rotation has to be brought back to unit
    // length.
    float len = glm::length(r);
    r = len > 1e-6f ? r / len : p0;
  }
  return r;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& where, std::string& error) {
  if (!j.is_object()) {
    error = where + ": a clip is a JSON object";
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  ClipInterpolation defInterp = ClipInterpolation::Linear;
  bool lengthSet = false;
  // Curves are read after this loop, because they need the clip's default interpolation wherever
  // it stands in the object.
  for (auto& [key, value] : j.items()) {
    if (key == "length") {
      if (!value.is_number() || !(value.get<float>() > 0) || !std::isfinite(value.get<float>())) {
        error = where + ": \"length\" must be a positive number";
        return nullptr;
      }
      clip->length = value.get<float>();
      lengthSet = true;
    } else if (key == "loop") {
      if (!value.is_boolean()) {
        error = where + ": \"loop\" must be true or false";
        return nullptr;
      }
      clip->loop = value.get<bool>();
    } else if (key == "interpolation") {
      bool ok;
      defInterp = ParseInterpolation(value, ok);
      if (!ok) {
        error = where + ": \"interpolation\" must be \"step\", \"linear\" or \"smooth\"";
        return nullptr;
      }
    } else if (key == "curves" || key == "comment") {
    } else {
      error = where + ": unknown member \"" + key + "\"";
      return nullptr;
    }
  }
  const Json* curves = j.contains("curves") ? &j["curves"] : nullptr;
  if (!curves || !curves->is_array()) {
    error = where + ": \"curves\" must be a list";
    return nullptr;
  }
  float lastKey = 0;
  for (std::size_t i = 0; i < curves->size(); ++i) {
    const Json& e = (*curves)[i];
    std::string at = where + ": curves[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      error = at + ": a curve is an object";
      return nullptr;
    }
    std::string path;
    ClipInterpolation interp = defInterp;
    std::string property;
    for (auto& [key, value] : e.items()) {
      if (key == "path") {
        if (!value.is_string()) {
          error = at + ": \"path\" must be text";
          return nullptr;
        }
        path = value.get<std::string>();
      } else if (key == "interpolation") {
        bool ok;
        interp = ParseInterpolation(value, ok);
        if (!ok) {
          error = at + ": \"interpolation\" must be \"step\", \"linear\" or \"smooth\"";
          return nullptr;
        }
      } else if (key == "property") {
        if (!value.is_string() || value.get<std::string>().find('.') == std::string::npos) {
          error = at + ": \"property\" is \"Component.field\"";
          return nullptr;
        }
        property = value.get<std::string>();
      } else if (key != "position" && key != "rotation" && key != "scale" && key != "keys") {
        error = at + ": unknown member \"" + key + "\"";
        return nullptr;
      }
    }
    // `property` is empty only when the member is absent, as text without a dot was refused above.
    // The test fails when just one of the two is given.
    if (!property.empty() != e.contains("keys")) {
      error = at + ": a property curve needs both \"property\" and \"keys\"";
      return nullptr;
    }
    // One entry may hold several channels; each becomes a curve of its own with the same path and
    // interpolation. An entry with "position" and "rotation" adds two curves, position first.
    const std::pair<const char*, ClipChannel> kinds[] = {{"position", ClipChannel::Position},
                                                         {"rotation", ClipChannel::Rotation},
                                                         {"scale", ClipChannel::Scale},
                                                         {"keys", ClipChannel::Property}};
    bool any = false;
    for (auto& [name, ch] : kinds) {
      if (!e.contains(name)) continue;
      ClipCurve c;
      c.path = path;
      c.channel = ch;
      c.property = ch == ClipChannel::Property ? property : std::string();
      c.interpolation = interp;
      if (!ReadKeys(e[name], c, at + "." + name, error)) return nullptr;
      lastKey = std::max(lastKey, c.times.back());
      clip->curves.push_back(std::move(c));
      any = true;
    }
    if (!any) {
      error = at + ": a curve needs \"position\", \"rotation\", \"scale\" or \"property\" with \"keys\"";
      return nullptr;
    }
  }
  // Without a stated length the clip ends at its last key: 0.8 s for a last key at 0.8. A clip
  // with keys only at time 0, or with no curves, gets 1 s, so the length stays positive.
  if (!lengthSet) clip->length = lastKey > 0 ? lastKey : 1.0f;
  else if (clip->length < lastKey) {
    error = where + ": \"length\" is shorter than the last key";
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(const std::string& text, const std::string& where,
                                                       std::string& error) {
  const auto j = ParseJson(text, where, error, JsonShape::Any);
  if (!j) return nullptr;
  return FromJson(*j, where, error);
}

}  // namespace kf
