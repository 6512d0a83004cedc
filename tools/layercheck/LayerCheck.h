#pragma once
// The include rules of the source tree, checked over its files:
//  - inside src/platform the folders are layers, lowest first:
//      log, events -> time, storage -> scene -> assets -> input ->
//      physics, render, audio -> anim, ui -> services -> engine
//    and a folder includes only its own layer and the layers below it;
//  - src/platform never includes the game;
//  - only src/platform/physics sees Bullet (and the raw-Bullet baseline in bench/physics);
//  - a game subsystem includes another subsystem's interfaces (I<Name>.h) and
//    the plain records listed in SharedRecords(), never its behaviour classes;
//    src/app, the composition root, includes anything.
#include <filesystem>
#include <string>
#include <vector>

namespace layercheck {

struct Violation {
  std::string file;  // relative to the checked root, with '/'
  int line = 0;
  std::string message;
};

// Checks the files under `root` (a tree with src/, and optionally tests/ and bench/).
std::vector<Violation> Check(const std::filesystem::path& root);

// The rule for one include; empty when it is allowed. `file` is relative to the root.
std::string Judge(const std::string& file, const std::string& include, bool angled);

// Headers of plain records one subsystem may include from another.
const std::vector<std::string>& SharedRecords();

}  // namespace layercheck
