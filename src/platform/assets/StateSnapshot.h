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
  // The whole snapshot as compact JSON text; `header` writes the members that
  // open it (the engine's frame, scene and time: Engine::WriteStateHeader).
  static std::string Capture(const std::function<void(Json& out)>& header = nullptr);
  static bool WriteTo(const std::string& path, const std::function<void(Json& out)>& header = nullptr);
};

}  // namespace kf
