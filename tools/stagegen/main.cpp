// stagegen OUT_DIR LAYOUT...    writes OUT_DIR/<name>.json for every layout
// stagegen --check OUT_DIR LAYOUT_DIR   fails when a template differs from its layout
// A layout that is not a layout is reported as "file:line: what is wrong" and the exit status is 1;
// 2 is kept for a wrong command line.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "StageLayout.h"

namespace fs = std::filesystem;

namespace {
bool Read(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}
std::vector<fs::path> Layouts(const std::vector<std::string>& args) {
  std::vector<fs::path> out;
  for (auto& a : args) {
    if (fs::is_directory(a)) {
      for (auto& e : fs::directory_iterator(a))
        if (e.path().extension() == ".stage") out.push_back(e.path());
    } else {
      out.push_back(a);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

int Run(std::vector<std::string> args) {
  const bool check = !args.empty() && args[0] == "--check";
  if (check) args.erase(args.begin());
  if (args.size() < 2) {
    std::cerr << "usage: stagegen [--check] OUT_DIR LAYOUT_FILE_OR_DIR...\n";
    return 2;
  }
  const fs::path outDir = args[0];
  args.erase(args.begin());
  const std::vector<fs::path> layouts = Layouts(args);
  // A check over no layouts would pass whatever the templates say.
  if (layouts.empty()) {
    std::cerr << "no .stage layouts in";
    for (auto& a : args) std::cerr << " " << a;
    std::cerr << "\n";
    return 1;
  }
  int failures = 0;
  std::map<std::string, fs::path> made;  // template name -> the layout that makes it
  for (auto& p : layouts) {
    std::string text, error;
    stagegen::Layout layout;
    if (!Read(p, text) || !stagegen::ParseLayout(text, p.string(), layout, error)) {
      std::cerr << (error.empty() ? "cannot read " + p.string() : error) << "\n";
      ++failures;
      continue;
    }
    // Two layouts of one name would write the same template, the second silently winning.
    if (auto [it, fresh] = made.emplace(layout.name, p); !fresh) {
      std::cerr << p.string() << ":" << layout.nameLine << ": the name \"" << layout.name
                << "\" is also the name of " << it->second.string() << "\n";
      ++failures;
      continue;
    }
    const std::string json = stagegen::BuildTemplate(layout).dump(1) + "\n";
    const fs::path out = outDir / (layout.name + ".json");
    if (check) {
      std::string have;
      if (!Read(out, have) || have != json) {
        std::cerr << out.string() << " is not what " << p.string() << " makes: run stagegen\n";
        ++failures;
      }
      continue;
    }
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << json;
    if (!o) {
      std::cerr << "cannot write " << out.string() << "\n";
      ++failures;
      continue;
    }
    std::cout << "wrote " << out.string() << "\n";
  }
  return failures ? 1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  // A folder that cannot be listed throws from std::filesystem; report it rather than abort.
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "stagegen: " << e.what() << "\n";
    return 1;
  }
}
