/*
 * Keeps panels in a function-local static list, ready even for callers running during static
 * initialization, and hands out tokens counting up from 1.
 */
#include "platform/ui/DevPanels.h"

#include <algorithm>

namespace kf {

namespace {
std::vector<DevPanels::Panel>& List() {
  static std::vector<DevPanels::Panel> v;
  return v;
}
int& Next() {
  static int n = 1;
  return n;
}
}  // namespace

int DevPanels::Add(const std::string& name, std::function<void()> draw) {
  int t = Next()++;
  List().push_back(Panel{t, name, std::move(draw)});
  return t;
}

// An unknown token removes nothing.
void DevPanels::Remove(int token) {
  std::erase_if(List(), [token](const Panel& p) { return p.token == token; });
}

const std::vector<DevPanels::Panel>& DevPanels::All() { return List(); }

}  // namespace kf
