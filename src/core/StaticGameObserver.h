#pragma once
// Progress as the rest of the game asks for it: two numbers in, two numbers out.
namespace kf {

class StaticGameObserver {
 public:
  static void SaveProgress(int level, int stage);
  static void LoadStartProgress(int& level, int& stage);
};

}  // namespace kf
