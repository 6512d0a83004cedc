#pragma once
// What the developer panel's number fields share (the level switch, the
// difficulty field): they exist only with --dev, and they read a typed number
// only when the whole text is one.
#include <optional>
#include <string>

namespace kf {

class Component;

// Deactivates the control's object unless the game runs with --dev: players never see it.
void HideUnlessDev(Component& control);

// A whole decimal number that fits an int (surrounding blanks allowed), or nothing.
std::optional<int> ParseWholeNumber(const std::string& text);

}  // namespace kf
