#pragma once
// The adaptive difficulty as the rest of the game reads and moves it: an index
// into the authored list of difficulty configurations, easiest first.
namespace kf {

struct DifficultyConfig;

class IDifficulty {
 public:
  // The stored index (0-based).
  virtual int CurrentDifficultyIndex() const = 0;
  virtual int DifficultyCount() const = 0;
  // The configuration of the current index (clamped into the list).
  virtual const DifficultyConfig& CurrentConfig() const = 0;
  // Clamped into the list, stored and announced.
  virtual void SetDifficultyIndex(int index) = 0;
  virtual void StepUpDifficulty() = 0;
  virtual void StepDownDifficulty() = 0;

 protected:
  ~IDifficulty() = default;
};

}  // namespace kf
