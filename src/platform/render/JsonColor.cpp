/*
 * Turns JSON into colours and vectors; out is written only after all checks pass, so a failed read
 * keeps the caller's value.
 */
#include "platform/render/JsonColor.h"

#include <cstdlib>

namespace kf {

bool ReadJsonColor(const Json& j, glm::vec4& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    // Maps two hex digits to 0..1: "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 as
    // there is no fourth pair.
    auto byte = [&](std::size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = glm::vec4(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    return true;
  }
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  // Starting from ones makes a three-number array opaque; numbers are not clamped.
  glm::vec4 c(1.0f);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    c[static_cast<int>(i)] = j[i].get<float>();
  }
  out = c;
  return true;
}

bool ReadJsonVec3(const Json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (!j[i].is_number()) return false;
  out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}

}  // namespace kf
