// layercheck ROOT: checks the include rules of the source tree under ROOT (see
// LayerCheck.h); prints each break as file:line: what is wrong, and exits 1 if any.
#include <iostream>

#include "LayerCheck.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layercheck ROOT\n";
    return 2;
  }
  if (!std::filesystem::is_directory(std::filesystem::path(argv[1]) / "src")) {
    std::cerr << "layercheck: " << argv[1] << " has no src folder\n";
    return 2;
  }
  const auto violations = layercheck::Check(argv[1]);
  for (const auto& v : violations) std::cerr << v.file << ":" << v.line << ": " << v.message << "\n";
  if (!violations.empty()) {
    std::cerr << violations.size() << " include(s) break the layering\n";
    return 1;
  }
  return 0;
}
