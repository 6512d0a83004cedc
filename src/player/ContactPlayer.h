#pragma once
// The four contact probes around the hero's body, built fresh on every probe.
namespace kf {

struct ContactPlayer {
  bool Left = false;
  bool Right = false;
  bool Up = false;
  bool Down = false;
};

}  // namespace kf
