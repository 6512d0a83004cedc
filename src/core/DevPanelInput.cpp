/*
 * Hides developer number controls in normal runs and turns typed text into an int, with an empty
 * optional for rejected text.
 */
#include "core/DevPanelInput.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/scene/Component.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

void HideUnlessDev(Component& control) {
  // Missing options count as a normal run, so the control is hidden then too.
  const auto* options = control.Services().FindService<EngineOptions>();
  if (!options || !options->dev) control.gameObject().SetActive(false);
}

std::optional<int> ParseWholeNumber(const std::string& text) {
  const std::size_t b = text.find_first_not_of(" \t");
  const std::size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const std::string s = text.substr(b, e - b + 1);
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // "12a" leaves end on the "a" and is refused; errno catches overflow of long, the limits a long
  // too wide for int.
  if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace kf
