#pragma once
// The level flow's authored-data rules, checked on an assets folder.
#include <string>
#include <vector>

namespace kf {

// Every problem found, one message each; empty when the data is sound.
std::vector<std::string> ValidateAssets(const std::string& assetsDir);

}  // namespace kf
