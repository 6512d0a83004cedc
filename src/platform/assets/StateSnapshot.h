#pragma once
// The --state-out snapshot: frame count, active scene and time scale, plus
// whatever the game registers (level, stage, hero, coins...).
#include <functional>
#include <string>

#include "platform/assets/Fields.h"

namespace kf {

class StateSnapshot {
 public:
  // The writer fills `out` (a JSON object member named `name`); returns a token.
  static int Register(const std::string& name, std::function<void(Json& out)> writer);
  static void Unregister(int token);
  // The members that open every snapshot (the engine's frame, scene and time); null clears it.
  static void SetHeader(std::function<void(Json& out)> header);
  // The whole snapshot as compact JSON text.
  static std::string Capture();
  static bool WriteTo(const std::string& path);
};

}  // namespace kf
