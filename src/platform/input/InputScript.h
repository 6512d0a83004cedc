#pragma once
// A timed input script (JSON lines) for headless runs, replays and bug reports:
//   {"frame": 30, "do": "down", "x": 640, "y": 360}
//   {"t": 1.25, "do": "move", "x": 500, "y": 420}
//   {"frame": 60, "do": "up", "x": 500, "y": 420}
//   {"frame": 90, "do": "key", "key": "A"}          (down this frame, up the next)
//   {"frame": 91, "do": "keydown", "key": "D"}  /  "keyup"
//   {"frame": 95, "do": "text", "text": "Привет"}     (typed text, UTF-8)
//   {"frame": 400, "do": "quit"}
// "frame" counts frames from 1; "t" is real seconds since start. x and y are
// window pixels with the origin at the top-left, as in a screenshot. Optional
// "finger" picks a touch (default: the mouse, which is the first touch).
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
  };
  // False with the line number and reason in `error`.
  bool Parse(const std::string& text, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);
  // Pushes every step that is due at this frame/time; call before Input::BeginFrame.
  void Feed(long long frame, double realtime);
  bool finished() const { return next_ >= steps_.size(); }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<std::string> keysToRelease_;
};

}  // namespace kf
