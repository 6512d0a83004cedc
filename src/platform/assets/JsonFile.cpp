#include "platform/assets/JsonFile.h"

#include <algorithm>

#include "platform/storage/Files.h"

namespace kf {
namespace {

const char* ShapeName(const Json& j) {
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  return "null";
}

// "path:line:column: " for a byte offset into the text.
std::string At(const std::string& where, const std::string& text, std::size_t byte) {
  byte = std::min(byte, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return where + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// The library's message without its own prefix and position.
std::string Reason(const std::string& what) {
  const auto colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The byte at which the text's arrays and objects nest deeper than `limit`, or
// npos. Walking a parsed value (copying, comparing, writing it out, reading
// fields from it) recurses once per level, so a hostile file must be stopped
// before it is parsed, not after.
std::size_t TooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') --depth;
  }
  return std::string::npos;
}

}  // namespace

std::optional<Json> ParseJson(const std::string& text, const std::string& where, std::string& error,
                              JsonShape shape) {
  if (const std::size_t deep = TooDeepAt(text, kMaxJsonDepth); deep != std::string::npos) {
    error = At(where, text, deep) + "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  Json j;
  try {
    j = Json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts the byte after the fault; the fault is the one before it.
    error = At(where, text, e.byte > 0 ? e.byte - 1 : 0) + "not valid JSON: " + Reason(e.what());
    return std::nullopt;
  } catch (const std::exception& e) {
    error = where + ": " + e.what();
    return std::nullopt;
  }
  const bool fits = shape == JsonShape::Any || (shape == JsonShape::Object && j.is_object()) ||
                    (shape == JsonShape::Array && j.is_array());
  if (!fits) {
    const std::size_t first = std::min(text.find_first_not_of(" \t\r\n\xEF\xBB\xBF"), text.size());
    error = At(where, text, first) + "expected a JSON " + (shape == JsonShape::Object ? "object" : "array") +
            ", found " + ShapeName(j);
    return std::nullopt;
  }
  return j;
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string& error, JsonShape shape) {
  auto text = Files::ReadAll(path);
  if (!text) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return ParseJson(*text, path, error, shape);
}

}  // namespace kf
