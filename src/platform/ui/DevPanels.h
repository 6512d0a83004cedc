#pragma once
// The registry of developer panels shown in the developer overlay (--dev, F1).
// A panel is a function that draws Dear ImGui widgets; it runs once per frame
// while the overlay is open, inside its own collapsing section.
//
//   int token = DevPanels::Add("Level", [] { ImGui::Text("stage %d", stage); });
//   DevPanels::Remove(token);   // when the owner goes
#include <functional>
#include <string>
#include <vector>

namespace kf {

class DevPanels {
 public:
  static int Add(const std::string& name, std::function<void()> draw);
  static void Remove(int token);
  struct Panel {
    int token;
    std::string name;
    std::function<void()> draw;
  };
  static const std::vector<Panel>& All();
};

}  // namespace kf
