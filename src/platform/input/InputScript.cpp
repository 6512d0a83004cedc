#include "platform/input/InputScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/storage/Files.h"

namespace kf {

bool InputScript::Parse(const std::string& text, std::string& error) {
  steps_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    auto fail = [&](const std::string& why) {
      error = "input script line " + std::to_string(lineNo) + ": " + why;
      steps_.clear();
      return false;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    Step s;
    if (j.contains("frame") && j["frame"].is_number_integer()) s.frame = j["frame"].get<long long>();
    else if (j.contains("t") && j["t"].is_number()) s.time = j["t"].get<double>();
    else return fail("needs \"frame\" (a whole number) or \"t\" (seconds)");
    if (!j.contains("do") || !j["do"].is_string()) return fail("needs \"do\"");
    const std::string what = j["do"].get<std::string>();
    const int finger = j.value("finger", -1);
    const bool hasPoint = j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number();
    // Kept in window pixels from the top-left until fed (the screen size may not be known yet).
    if (hasPoint) s.event.position = {j["x"].get<float>(), j["y"].get<float>()};
    using T = InputEvent::Type;
    if (what == "down" || what == "move" || what == "up") {
      if (!hasPoint) return fail("\"" + what + "\" needs \"x\" and \"y\"");
      const bool touch = finger >= 0;
      s.event.finger = std::max(0, finger);
      s.event.type = what == "down" ? (touch ? T::TouchDown : T::PointerDown)
                     : what == "move" ? (touch ? T::TouchMove : T::PointerMove)
                                      : (touch ? T::TouchUp : T::PointerUp);
    } else if (what == "key" || what == "keydown" || what == "keyup") {
      if (!j.contains("key") || !j["key"].is_string()) return fail("\"" + what + "\" needs \"key\"");
      s.event.key = j["key"].get<std::string>();
      s.event.type = what == "keyup" ? T::KeyUp : T::KeyDown;
      if (what == "key") s.event.finger = -1;  // marks a press that is released the next frame
    } else if (what == "text") {
      if (!j.contains("text") || !j["text"].is_string()) return fail("\"text\" needs \"text\" (a string)");
      s.event.type = T::Text;
      s.event.key = j["text"].get<std::string>();
    } else if (what == "quit") {
      s.event.type = T::Quit;
    } else {
      return fail("unknown action \"" + what + "\"");
    }
    steps_.push_back(s);
  }
  return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
  auto text = Files::ReadAll(path);
  if (!text) {
    error = "cannot read input script " + path;
    return false;
  }
  return Parse(*text, error);
}

void InputScript::Feed(long long frame, double realtime) {
  for (auto& k : keysToRelease_) {
    InputEvent up;
    up.type = InputEvent::Type::KeyUp;
    up.key = k;
    Input::Push(up);
  }
  keysToRelease_.clear();
  // Steps are taken in file order; each waits until its frame or time has come.
  while (next_ < steps_.size()) {
    const Step& s = steps_[next_];
    const bool due = s.frame >= 0 ? frame >= s.frame : realtime >= s.time;
    if (!due) break;
    InputEvent e = s.event;
    using T = InputEvent::Type;
    if (e.type != T::KeyDown && e.type != T::KeyUp && e.type != T::Quit && e.type != T::Text)
      e.position.y = static_cast<float>(Screen::height()) - e.position.y;  // the engine's y grows upward
    Input::Push(e);
    if (s.event.type == InputEvent::Type::KeyDown && s.event.finger == -1) keysToRelease_.push_back(s.event.key);
    ++next_;
  }
}

}  // namespace kf
