#pragma once
// A real-time stopwatch on the engine's clock (so tests can drive it).
#include <cstdint>

namespace kf {

class Stopwatch {
 public:
  void Start();
  void Stop();
  void Reset();
  void Restart();
  bool IsRunning() const { return running_; }
  double ElapsedSeconds() const;
  std::int64_t ElapsedMilliseconds() const;
  static Stopwatch StartNew();

 private:
  bool running_ = false;
  double startedAt_ = 0;
  double accumulated_ = 0;
};

}  // namespace kf
