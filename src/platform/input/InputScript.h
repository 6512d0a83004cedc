#pragma once
// A timed input script (JSON lines) for headless runs, replays and bug reports:
//   {"frame": 30, "do": "down", "x": 640, "y": 360}
//   {"t": 1.25, "do": "move", "x": 500, "y": 420}
//   {"frame": 60, "do": "up", "x": 500, "y": 420}
//   {"frame": 90, "do": "key", "key": "A"}          (down this frame, up the next)
//   {"frame": 91, "do": "keydown", "key": "D"}  /  "keyup"
//   {"frame": 95, "do": "text", "text": "Привет"}     (typed text, UTF-8)
//   {"frame": 400, "do": "quit"}
//   {"frame": 12, "do": "clock", "at": 0.2031}     (a recorded window session's clock at that frame)
// "frame" counts frames from 1; "t" is real seconds since start. x and y are
// window pixels with the origin at the top-left, as in a screenshot. Optional
// "finger" picks a touch (default: the mouse, which is the first touch).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace kf {

class InputScript {
 public:
  struct Step {
    long long frame = -1;  // or
    double time = -1;
    InputEvent event;
    double clockAt = -1;  // a "clock" step: the clock's reading at `frame`
  };
  // False with the line number and reason in `error`.
  bool Parse(const std::string& text, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);
  // Pushes every step that is due at this frame/time; call before Input::BeginFrame.
  void Feed(long long frame, double realtime);
  // The clock reading recorded for this frame, if any (call before Feed).
  std::optional<double> ClockAt(long long frame) const;
  // One script line that replays `e` at `frame`.
  static std::string LineFor(long long frame, const InputEvent& e);
  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<std::string> keysToRelease_;
};

// Writes the input of a played session as a script (--record): the events the
// engine applied in each frame and, for a session on the real clock, the
// clock's reading, so a headless replay of the file reaches the same state.
class InputRecorder {
 public:
  explicit InputRecorder(std::string path);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  bool ok() const { return out_ != nullptr; }
  void Frame(long long frame, const std::vector<InputEvent>& applied, std::optional<double> clockAt);

 private:
  std::string path_;
  std::FILE* out_ = nullptr;
};

}  // namespace kf
