#pragma once
// What broken chests released into the stage, as the level flow clears it: a
// new try or a new stage starts from its layout, with no item of an earlier
// try lying about (opened or still waiting inside a chest).
namespace kf {

class IChestRewards {
 public:
  // Destroys every chest item in the scene (at the end of the frame).
  virtual void ClearRewardItems() = 0;

 protected:
  ~IChestRewards() = default;
};

}  // namespace kf
