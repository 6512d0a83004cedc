#pragma once
// One icon of the HUD's stage strip (built by the level controller).
namespace kf {

struct StageIconParams {
  bool Current = false;
  bool Boss = false;
  bool Bonus = false;
  bool Skin = false;
  bool Completed = false;
  bool operator==(const StageIconParams&) const = default;
};

}  // namespace kf
