/*
 * Sums real time over spans: accumulated_ holds the closed ones, and reading while running adds
 * the open span since startedAt_.
 */
#include "platform/time/Stopwatch.h"

#include "platform/time/Time.h"

namespace kf {
namespace {
double Now() { return Time::clock().Now(); }
}  // namespace

void Stopwatch::Start() {
  if (running_) return;
  running_ = true;
  startedAt_ = Now();
}
void Stopwatch::Stop() {
  // A second Stop must not add the same span twice.
  if (!running_) return;
  accumulated_ += Now() - startedAt_;
  running_ = false;
}
void Stopwatch::Reset() {
  running_ = false;
  accumulated_ = 0;
}
void Stopwatch::Restart() {
  Reset();
  Start();
}
double Stopwatch::ElapsedSeconds() const { return accumulated_ + (running_ ? Now() - startedAt_ : 0.0); }
// Cuts off fractions: 0.0019 s gives 1.
std::int64_t Stopwatch::ElapsedMilliseconds() const {
  return static_cast<std::int64_t>(ElapsedSeconds() * 1000.0);
}
Stopwatch Stopwatch::StartNew() {
  Stopwatch s;
  s.Start();
  return s;
}

}  // namespace kf
