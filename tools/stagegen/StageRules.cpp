#include "StageRules.h"

#include <algorithm>

namespace stagegen {
namespace {

bool Block(char c) { return c == '#' || c == '=' || c == '|' || c == 'X'; }
// What the hero (or an enemy) can stand on: stagegen's support, blocks and breakables.
bool Support(char c) { return Block(c) || c == 'G' || c == 'D'; }

std::string What(char c, int row) {
  switch (c) {
    case '=': return "the platform";
    case '|': return "the pillar";
    case 'X': return "the breakable wall";
    case 'G': return "the glass";
    case 'D': return "the door";
    default: return row == 0 ? "the floor" : "the block";
  }
}

std::string Columns(int a, int b) {
  return a == b ? "column " + std::to_string(a + 1) : "columns " + std::to_string(a + 1) + " to " + std::to_string(b + 1);
}

// The grid from the bottom, as stagegen builds it: row 0 is the floor row.
struct Cells {
  explicit Cells(const Layout& l) : l(l), H(static_cast<int>(l.rows.size())), W(static_cast<int>(l.rows[0].size())) {}
  char At(int c, int r) const { return l.rows[static_cast<std::size_t>(H - 1 - r)][static_cast<std::size_t>(c)]; }
  int Line(int r) const {
    const auto t = static_cast<std::size_t>(H - 1 - r);
    return t < l.rowLines.size() ? l.rowLines[t] : 0;
  }
  const Layout& l;
  const int H, W;
};

// The air rows under (c, r) down to what stands below, and that cell's row (-1: nothing below).
int AirBelow(const Cells& g, int c, int r, int& supportRow) {
  int k = 0;
  for (int q = r - 1; q >= 0; --q, ++k)
    if (Support(g.At(c, q))) {
      supportRow = q;
      return k;
    }
  supportRow = -1;
  return k;
}

void CheckHeadroom(const Cells& g, const std::string& where, std::vector<std::string>& out) {
  // The top row is the ceiling and the outer columns are the side walls: no ledges.
  for (int r = g.H - 2; r >= 1; --r)
    for (int c = 1; c + 1 < g.W;) {
      int below = -1;
      const int gap = Block(g.At(c, r)) ? AirBelow(g, c, r, below) : 0;
      if (gap == 0 || gap >= MinHeadroomRows || below < 0) {
        ++c;
        continue;
      }
      // One message for the run of this ledge that has the same gap over the same kind of surface.
      const char under = g.At(c, below);
      int end = c;
      while (end + 2 < g.W) {
        int b = -1;
        const int next = end + 1;
        if (!Block(g.At(next, r)) || AirBelow(g, next, r, b) != gap || b != below || g.At(next, below) != under) break;
        end = next;
      }
      out.push_back(where + ":" + std::to_string(g.Line(r)) + ": the ledge in " + Columns(c, end) + " is only " +
                    std::to_string(gap) + (gap == 1 ? " row" : " rows") + " above " + What(under, below) +
                    " below it; the hero (1.8 units tall) needs at least " + std::to_string(MinHeadroomRows) +
                    " rows of air under a ledge to launch from there");
      c = end + 1;
    }
}

void CheckOpenStart(const Cells& g, const std::string& where, std::vector<std::string>& out) {
  int sc = -1, sr = -1;
  for (int r = 0; r < g.H && sc < 0; ++r)
    for (int c = 0; c < g.W; ++c)
      if (g.At(c, r) == 'S') {
        sc = c;
        sr = r;
        break;
      }
  if (sc < 0) return;  // stagegen refuses a grid without a start
  int floorRow = sr;
  while (floorRow > 0 && !Support(g.At(sc, floorRow - 1))) --floorRow;
  // The car stands centred on its cell, 2.8 units wide; the hero steps out HeroStepOut units
  // to its right and needs OpenStartAhead more in front of him.
  const int first = std::max(1, sc - 1);
  const int last = std::min(g.W - 2, sc + static_cast<int>(0.5f + HeroStepOut + OpenStartAhead) - 1);
  const int top = std::min(g.H - 2, floorRow + OpenStartRows - 1);
  for (int r = top; r >= floorRow; --r)
    for (int c = first; c <= last; ++c) {
      const char ch = g.At(c, r);
      if (!Support(ch)) continue;
      int end = c;
      while (end + 1 <= last && g.At(end + 1, r) == ch) ++end;
      out.push_back(where + ":" + std::to_string(g.Line(r)) + ": '" + std::string(1, ch) + "' in " + Columns(c, end) +
                    " stands in the hero's first stretch: keep the " + std::to_string(OpenStartRows) +
                    " rows above the floor open from the start elevator to " + std::to_string(OpenStartAhead) +
                    " units past where the hero steps out (" + Columns(first, last) + ")");
      c = end;
    }
}

}  // namespace

// The tutorial's chest and wall are within the hero's reach: the air open to the start elevator
// (cells joined side by side or one above the other, around blocks, walls, glass and doors)
// holds the chest's cell and a cell beside the wall.
static void CheckTutorialReach(const Cells& g, const std::string& where, std::vector<std::string>& out) {
  if (!g.l.HasTutorial()) return;
  auto open = [&](int c, int r) { return c >= 0 && r >= 0 && c < g.W && r < g.H && !Support(g.At(c, r)); };
  std::vector<char> seen(static_cast<std::size_t>(g.W * g.H), 0);
  std::vector<std::pair<int, int>> todo;
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c)
      if (g.At(c, r) == 'S') todo.push_back({c, r});
  while (!todo.empty()) {
    auto [c, r] = todo.back();
    todo.pop_back();
    if (!open(c, r) || seen[static_cast<std::size_t>(r * g.W + c)]) continue;
    seen[static_cast<std::size_t>(r * g.W + c)] = 1;
    todo.insert(todo.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
  }
  auto reached = [&](int c, int r) { return open(c, r) && seen[static_cast<std::size_t>(r * g.W + c)]; };
  const Cell chest = g.l.tutorialChest;
  const int chestRow = g.H - 1 - chest.row;
  if (!reached(chest.col, chestRow))
    out.push_back(where + ":" + std::to_string(g.Line(chestRow)) + ": the tutorial chest in " + Columns(chest.col, chest.col) +
                  " cannot be reached from the start elevator");
  const Cell wall = g.l.tutorialWall;
  const int wallRow = g.H - 1 - wall.row;
  // The wall's cells are the 'X' run through its first cell; any open cell beside one of them will do.
  bool near = false;
  std::vector<std::pair<int, int>> cells{{wall.col, wallRow}};
  std::vector<char> inWall(static_cast<std::size_t>(g.W * g.H), 0);
  while (!cells.empty() && !near) {
    auto [c, r] = cells.back();
    cells.pop_back();
    if (c < 0 || r < 0 || c >= g.W || r >= g.H || g.At(c, r) != 'X' || inWall[static_cast<std::size_t>(r * g.W + c)]) continue;
    inWall[static_cast<std::size_t>(r * g.W + c)] = 1;
    near = reached(c + 1, r) || reached(c - 1, r) || reached(c, r + 1) || reached(c, r - 1);
    cells.insert(cells.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
  }
  if (!near)
    out.push_back(where + ":" + std::to_string(g.Line(wallRow)) + ": the tutorial wall in " + Columns(wall.col, wall.col) +
                  " cannot be reached from the start elevator");
}

std::vector<std::string> CheckPlayRules(const Layout& layout, const std::string& where) {
  std::vector<std::string> out;
  if (layout.rows.empty() || layout.rows[0].empty()) return out;
  const Cells g(layout);
  CheckHeadroom(g, where, out);
  CheckOpenStart(g, where, out);
  CheckTutorialReach(g, where, out);
  return out;
}

}  // namespace stagegen
