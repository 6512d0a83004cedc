#pragma once
// Colours and vectors in authored render data: [r, g, b], [r, g, b, a] in 0..1,
// or "#rrggbb" / "#rrggbbaa". Only render sources include this (it needs the
// full JSON library).
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

namespace kf {

using Json = nlohmann::ordered_json;

// False (and `out` untouched) when `j` is not a colour.
bool ReadJsonColor(const Json& j, glm::vec4& out);
bool ReadJsonVec3(const Json& j, glm::vec3& out);

}  // namespace kf
