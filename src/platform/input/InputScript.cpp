/*
 * Turns a text of timed JSON lines into steps and feeds them to Input as frames go by, and writes
 * such lines back out from played input. Parse fills steps_ and rewinds next_, the cursor that
 * Feed advances and ClockAt reads without moving. In each frame ClockAt has to come before Feed,
 * because Feed moves the cursor past the clock steps. InputRecorder goes the other way: Frame
 * passes applied events through LineFor, which undoes the vertical flip that Feed makes.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/assets/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {

namespace {
// Far beyond any session (a year at 60 frames per second is 1.9e9), and
// exact in a double, so no frame number wraps or rounds.
constexpr long long kMaxFrame = 1LL << 53;
constexpr int kMaxFinger = 31;

// A whole number in [lo, hi], or nothing.
std::optional<long long> WholeIn(const Json& v, long long lo, long long hi) {
  // Compared while still unsigned, so a value above the signed range is refused instead of
  // wrapping to a negative. lo goes unchecked here because callers pass 0 or -1, which no unsigned
  // value is below.
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(hi)) return std::nullopt;
    return static_cast<long long>(u);
  }
  // A number written with a fraction is refused even when it is whole: 30 passes, 30.0 does not.
  if (!v.is_number_integer()) return std::nullopt;
  const auto i = v.get<long long>();
  if (i < lo || i > hi) return std::nullopt;
  return i;
}

std::optional<double> FiniteIn(const Json& v, double lo, double hi) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
  return d;
}
}  // namespace

// All or nothing: the first bad line empties steps_ and returns false. A text with only blanks and
// # lines succeeds with no steps. error is written only on failure.
bool InputScript::Parse(const std::string& text, std::string& error) {
  steps_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Counted before blank and # lines are skipped, so the number in a message matches the file.
    ++lineNo;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::string where = "input script line " + std::to_string(lineNo);
    auto fail = [&](const std::string& why) {
      error = where + ": " + why;
      steps_.clear();
      return false;
    };
    std::string parseError;
    const auto parsed = ParseJson(line, where, parseError);
    if (!parsed) {
      error = parseError;
      steps_.clear();
      return false;
    }
    const Json& j = *parsed;
    Step s;
    // "frame" wins when both are given, and "t" is then not even looked at. A timed step keeps
    // frame at -1, which is how Feed and ClockAt tell the two kinds apart.
    if (auto f = j.find("frame"); f != j.end()) {
      auto frame = WholeIn(*f, 0, kMaxFrame);
      if (!frame) return fail("\"frame\" must be a whole number from 0 to 2^53");
      s.frame = *frame;
    } else if (auto t = j.find("t"); t != j.end()) {
      auto time = FiniteIn(*t, 0, 1e9);
      if (!time) return fail("\"t\" must be seconds from 0");
      s.time = *time;
    } else {
      return fail("needs \"frame\" (a whole number) or \"t\" (seconds)");
    }
    if (!j.contains("do") || !j["do"].is_string()) return fail("needs \"do\"");
    const std::string what = j["do"].get<std::string>();
    int finger = -1;
    if (auto f = j.find("finger"); f != j.end()) {
      auto n = WholeIn(*f, -1, kMaxFinger);
      if (!n) return fail("\"finger\" must be a whole number from -1 (the mouse) to " + std::to_string(kMaxFinger));
      finger = static_cast<int>(*n);
    }
    std::optional<double> x, y;
    if (j.contains("x") || j.contains("y")) {
      // A lone x or y leaves the other empty and fails below, so x being set later means that both
      // are.
      x = j.contains("x") ? FiniteIn(j["x"], -1e6, 1e6) : std::nullopt;
      y = j.contains("y") ? FiniteIn(j["y"], -1e6, 1e6) : std::nullopt;
      if (!x || !y) return fail("\"x\" and \"y\" must both be numbers of pixels");
      // Kept in window pixels from the top-left until fed (the screen size may not be known yet).
      s.event.position = {static_cast<float>(*x), static_cast<float>(*y)};
    }
    using T = InputEvent::Type;
    if (what == "down" || what == "move" || what == "up") {
      if (!x) return fail("\"" + what + "\" needs \"x\" and \"y\"");
      // No finger, or -1, gives pointer events; finger 0 gives touch events for finger 0. The max
      // keeps -1 out of the event, where it marks a one-frame key press.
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
    } else if (what == "clock") {
      // ClockAt looks readings up by frame number, so a reading tied to seconds could not be
      // found.
      if (s.frame < 0) return fail("\"clock\" goes with \"frame\"");
      auto at = j.contains("at") ? FiniteIn(j["at"], 0, 1e12) : std::nullopt;
      if (!at) return fail("\"clock\" needs \"at\" (seconds from 0)");
      // A value of 0 or more is what makes this a clock step. Its event stays at the default and
      // is not pushed.
      s.clockAt = *at;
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
    error = "cannot read input script " + path + " (a readable file is needed)";
    return false;
  }
  return Parse(*text, error);
}

// Scans from the cursor without moving it, and stops at the first timed step or later frame, so a
// clock line placed behind one of those is not seen yet. Clock steps of earlier frames are passed
// over.
std::optional<double> InputScript::ClockAt(long long frame) const {
  // Clock steps are few and in frame order; the last one due for this frame counts.
  std::optional<double> at;
  for (std::size_t i = next_; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    if (s.frame < 0 || s.frame > frame) break;
    if (s.clockAt >= 0 && s.frame == frame) at = s.clockAt;
  }
  return at;
}

void InputScript::Feed(long long frame, double realtime) {
  // Releases go out before this frame's steps. A "key" A at frame 90 is pushed down at 90 and up
  // at 91, and a second "key" A at 91 then follows as a new press.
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
    // A step that is not due holds back all those after it, even ones whose own frame or time has
    // passed.
    const bool due = s.frame >= 0 ? frame >= s.frame : realtime >= s.time;
    if (!due) break;
    ++next_;
    if (s.clockAt >= 0) continue;  // read by ClockAt before the frame
    InputEvent e = s.event;
    using T = InputEvent::Type;
    // Only pointer and touch events carry a position. On a screen 720 high, y 100 from the top
    // becomes 620 from the bottom. The height is read now, so a resize affects steps not yet fed.
    if (e.type != T::KeyDown && e.type != T::KeyUp && e.type != T::Quit && e.type != T::Text)
      e.position.y = static_cast<float>(Screen::height()) - e.position.y;  // the engine's y grows upward
    Input::Push(e);
    if (s.event.type == InputEvent::Type::KeyDown && s.event.finger == -1) keysToRelease_.push_back(s.event.key);
  }
}

// ---------------------------------------------------------------- recording

namespace {
// Nine significant digits bring a float back exactly and seventeen a double. Even the longest
// seventeen-digit result, with sign and exponent, fits the buffer.
std::string Number(double v, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// The top-left y that a replay turns back into exactly this engine y
// (height − y in floats does not always undo itself).
float TopLeftY(float engineY, float height) {
  float y = height - engineY;
  if (height - y == engineY) return y;
  float lo = y, hi = y;
  // Tries the eight nearest floats on each side, closest first. If none gives engineY back
  // exactly, the plain difference is returned, off by rounding only.
  for (int i = 0; i < 8; ++i) {
    lo = std::nextafter(lo, -std::numeric_limits<float>::infinity());
    hi = std::nextafter(hi, std::numeric_limits<float>::infinity());
    if (height - lo == engineY) return lo;
    if (height - hi == engineY) return hi;
  }
  return y;
}
}  // namespace

// Keys are written as separate "keydown" and "keyup" lines, not "key", since the release arrives
// as an event of its own.
std::string InputScript::LineFor(long long frame, const InputEvent& e) {
  using T = InputEvent::Type;
  Json j = Json::object();
  j["frame"] = frame;
  auto point = [&](const char* what, bool touch) {
    j["do"] = what;
    // Rounding to nine digits before storing keeps lines short: the float 0.1 is written as
    // 0.100000001, not with all the digits of its double, and still reads back as the same float.
    j["x"] = std::stod(Number(e.position.x, 9));
    j["y"] = std::stod(Number(TopLeftY(e.position.y, static_cast<float>(Screen::height())), 9));
    if (touch) j["finger"] = e.finger;
  };
  switch (e.type) {
    case T::PointerDown: point("down", false); break;
    case T::PointerMove: point("move", false); break;
    case T::PointerUp: point("up", false); break;
    case T::TouchDown: point("down", true); break;
    case T::TouchMove: point("move", true); break;
    case T::TouchUp: point("up", true); break;
    case T::KeyDown:
      j["do"] = "keydown";
      j["key"] = e.key;
      break;
    case T::KeyUp:
      j["do"] = "keyup";
      j["key"] = e.key;
      break;
    case T::Text:
      j["do"] = "text";
      j["text"] = e.key;
      break;
    case T::Quit: j["do"] = "quit"; break;
  }
  return j.dump();
}

InputRecorder::InputRecorder(std::string path) : path_(std::move(path)) {
  // Replaces a recording already at this path. If the open fails, out_ stays null, ok() is false
  // and Frame does nothing.
  out_ = std::fopen(path_.c_str(), "w");
  if (!out_) {
    Log::Error("cannot record the input to ", path_);
    return;
  }
  std::fputs("# Kestrel Fall input recording: replay with --script\n", out_);
}

InputRecorder::~InputRecorder() {
  if (out_) std::fclose(out_);
}

void InputRecorder::Frame(long long frame, const std::vector<InputEvent>& applied, std::optional<double> clockAt) {
  if (!out_) return;
  // Seventeen digits, so the replayed clock equals the recorded one bit for bit.
  if (clockAt) std::fprintf(out_, "{\"frame\":%lld,\"do\":\"clock\",\"at\":%s}\n", frame, Number(*clockAt, 17).c_str());
  for (const InputEvent& e : applied) {
    const std::string line = InputScript::LineFor(frame, e);
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
  }
  // Kept on disk as it goes: a session that crashes still leaves its input.
  if (!applied.empty()) std::fflush(out_);
}

}  // namespace kf
