#pragma once
// The global pause flag. Setting it also stops automatic physics stepping;
// the time scale is left alone. Timed routines of the level flow wait while it is set.
namespace kf {

class Pause {
 public:
  static bool IsPause;
  static void SetPause();
  static void OffPause();
};

}  // namespace kf
