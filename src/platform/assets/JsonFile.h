#pragma once
// The one way authored data and stored records are parsed: JSON text (or a
// file) into a value, or a message that says where and what went wrong, as
//   assets/config/GameConfig.json:12:5: not valid JSON: syntax error while parsing object - unexpected '}'; expected string literal
//   assets/materials/Wall.json:1:1: expected a JSON object, found an array
// Include this header only in .cpp files: the JSON library is heavy to compile.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "platform/assets/Fields.h"

namespace kf {

// What the top-level value must be.
enum class JsonShape { Any, Object, Array };

// Deeper nesting is refused before parsing: no authored file or stored record
// comes near it, and everything that walks a value recurses per level.
constexpr int kMaxJsonDepth = 256;

// Parses `text`; `where` names it in the message (a path, or "the input script, line 4").
std::optional<Json> ParseJson(const std::string& text, const std::string& where, std::string& error,
                              JsonShape shape = JsonShape::Object);
// Reads and parses a file; a file that cannot be read is an error too.
std::optional<Json> ReadJsonFile(const std::string& path, std::string& error, JsonShape shape = JsonShape::Object);

}  // namespace kf
