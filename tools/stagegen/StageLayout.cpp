#include "StageLayout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace stagegen {

using Json = nlohmann::ordered_json;

namespace {

std::string Trim(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Solid cells and what they become.
bool Solid(char c) { return c == '#' || c == '=' || c == '|'; }

struct Rect {
  int c0, r0, c1, r1;  // columns and rows (rows counted from the bottom), inclusive
  char ch;
};

Json Num(float v) { return std::round(v * 1000.0f) / 1000.0f; }
Json Vec(float x, float y, float z) { return Json::array({Num(x), Num(y), Num(z)}); }

// Every complaint names the file and the line it is about, so an editor can jump there.
std::string At(const std::string& where, int line, const std::string& what) {
  return where + ":" + std::to_string(line) + ": " + what;
}

// A grid character as the message shows it: tabs and other invisible bytes would read as nothing.
std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (c == '\t') return "'\\t' (a tab)";
  if (c == ' ') return "' ' (a space)";
  if (u < 0x20 || u >= 0x7f) {
    static const char* hex = "0123456789abcdef";
    std::string s = "byte 0x";  // appended: a chain of + trips GCC 12's -Wrestrict at -O3
    s += hex[u >> 4];
    s += hex[u & 15];
    return s;
  }
  return "'" + std::string(1, c) + "'";
}

// Breakables: a wall that only the hammer breaks, a glass pane, a door. Neighbouring cells of
// one of them make one object.
bool BreakableChar(char c) { return c == 'X' || c == 'G' || c == 'D'; }
// What an enemy or an elevator can stand on.
bool Support(char c) { return Solid(c) || BreakableChar(c); }
// Enemy marks are lowercase letters, each declared in the header.
bool EnemyChar(char c) { return c >= 'a' && c <= 'z'; }

// A wood chest: stands on whatever is below its cell; the chest controller fills it at run time.
bool ChestChar(char c) { return c == 'C'; }
// Pickup marks are digits, each declared in the header.
bool PickupChar(char c) { return c >= '0' && c <= '9'; }
// Route points are digits too: a digit is a pickup mark or a point of the route that names it.
bool RouteChar(char c) { return c >= '1' && c <= '9'; }

bool GridChar(char c) {
  return Solid(c) || BreakableChar(c) || ChestChar(c) || c == '.' || c == 'S' || c == 'E' || c == 'B' || c == 'N' ||
         c == 'W';
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) s += i + 1 == names.size() ? " or " : ", ";
    s += names[i];
  }
  return s;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "enemy r: Soldier Rifle": the mark, its kind and its weapon.
bool ParseEnemyMark(const std::string& key, const std::string& value, int n, const std::string& where, Layout& out,
                    std::string& error) {
  const std::string mark = Trim(key.substr(5));
  if (mark.size() != 1 || !EnemyChar(mark[0]))
    return error = At(where, n, "an enemy mark is one lowercase letter (\"enemy r: Soldier Rifle\"), not \"" +
                                    mark + "\""),
           false;
  const char c = mark[0];
  if (auto it = out.enemies.find(c); it != out.enemies.end())
    return error = At(where, n,
                      "the enemy mark '" + mark + "' is already declared on line " + std::to_string(it->second.line)),
           false;
  const std::vector<std::string> w = Words(value);
  if (w.size() != 2)
    return error = At(where, n, "an enemy mark names a kind and a weapon (\"enemy " + mark + ": Soldier Rifle\")"),
           false;
  const auto& kinds = EnemyKinds();
  const auto& weapons = EnemyWeapons();
  if (std::find(kinds.begin(), kinds.end(), w[0]) == kinds.end())
    return error = At(where, n, "enemy kind \"" + w[0] + "\" is not " + JoinNames(kinds)), false;
  if (std::find(weapons.begin(), weapons.end(), w[1]) == weapons.end())
    return error = At(where, n, "enemy weapon \"" + w[1] + "\" is not " + JoinNames(weapons)), false;
  const auto& carried = KindWeapons(w[0]);
  if (std::find(carried.begin(), carried.end(), w[1]) == carried.end())
    return error = At(where, n, "a " + w[0] + " carries " + JoinNames(carried) + ", not " + w[1]), false;
  out.enemies[c] = EnemyMark{w[0], w[1], n};
  return true;
}

// "pickup 1: HammerPickup": the mark and the pickup template it places.
bool ParsePickupMark(const std::string& key, const std::string& value, int n, const std::string& where, Layout& out,
                     std::string& error) {
  const std::string mark = Trim(key.substr(6));
  if (mark.size() != 1 || !PickupChar(mark[0]))
    return error = At(where, n, "a pickup mark is one digit (\"pickup 1: HammerPickup\"), not \"" + mark + "\""),
           false;
  const char c = mark[0];
  if (auto it = out.pickups.find(c); it != out.pickups.end())
    return error = At(where, n,
                      "the pickup mark '" + mark + "' is already declared on line " + std::to_string(it->second.line)),
           false;
  const auto& names = PickupTemplates();
  if (std::find(names.begin(), names.end(), value) == names.end())
    return error = At(where, n, "pickup \"" + value + "\" is not " + JoinNames(names)), false;
  out.pickups[c] = PickupMark{value, n};
  return true;
}

// The whole value must be a finite number above zero: "6x" or "six" are typing mistakes, not 6 or 0.
bool ParseDepth(const std::string& value, float& out) {
  if (value.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const float v = std::strtof(value.c_str(), &end);
  if (errno == ERANGE || end != value.c_str() + value.size() || !std::isfinite(v) || v <= 0.0f) return false;
  out = v;
  return true;
}

struct GridLine {
  std::string text;
  int line;  // in the file, for messages
};

bool OnRoute(const Layout& layout, char c) {
  for (const auto& [mark, r] : layout.routes)
    if (std::find(r.points.begin(), r.points.end(), c) != r.points.end()) return true;
  return false;
}

// "route n: 1 2 3": a declared ninja's or flyer's mark, then its route's grid digits.
bool ParseRouteMark(const std::string& key, const std::string& value, int n, const std::string& where, Layout& out,
                    std::string& error) {
  const std::string mark = Trim(key.substr(5));
  if (mark.size() != 1 || !EnemyChar(mark[0]))
    return error = At(where, n, "a route belongs to one enemy mark (\"route n: 1 2 3\"), not \"" + mark + "\""), false;
  const char c = mark[0];
  auto e = out.enemies.find(c);
  if (e == out.enemies.end())
    return error = At(where, n, "the route's mark '" + mark + "' is not declared above (\"enemy " + mark + ": ...\")"),
           false;
  if (e->second.kind != "Ninja" && e->second.kind != "SoldierFly")
    return error = At(where, n, "only a Ninja or a SoldierFly follows a route, '" + mark + "' is a " + e->second.kind),
           false;
  if (auto it = out.routes.find(c); it != out.routes.end())
    return error = At(where, n, "the route of '" + mark + "' is already given on line " + std::to_string(it->second.line)),
           false;
  RouteMark route;
  route.line = n;
  for (const std::string& w : Words(value)) {
    if (w.size() != 1 || !RouteChar(w[0]))
      return error = At(where, n, "a route point is one grid digit 1 to 9, not \"" + w + "\""), false;
    for (const auto& [other, r] : out.routes)
      if (std::find(r.points.begin(), r.points.end(), w[0]) != r.points.end())
        return error = At(where, n, "the point " + w + " is already on the route of '" + std::string(1, other) + "'"),
               false;
    if (std::find(route.points.begin(), route.points.end(), w[0]) != route.points.end())
      return error = At(where, n, "the point " + w + " is twice on this route"), false;
    route.points.push_back(w[0]);
  }
  if (route.points.empty()) return error = At(where, n, "the route of '" + mark + "' names no points"), false;
  out.routes[c] = std::move(route);
  return true;
}

// Every route's digits stand once in the grid and are no pickup marks, and a routed mark is
// placed once (two enemies on one route would jump or fly into each other).
bool CheckRoutes(const std::vector<GridLine>& grid, int gridStart, const std::string& where, const Layout& layout,
                 std::string& error) {
  std::map<char, int> seen, placed;
  for (const GridLine& row : grid)
    for (char c : row.text) {
      // A digit on no route is a pickup mark or was refused by CheckGrid.
      if (RouteChar(c) && OnRoute(layout, c)) {
        if (auto [it, fresh] = seen.emplace(c, row.line); !fresh)
          return error = At(where, row.line, "a second route point " + std::string(1, c) + " (the first is on line " +
                                                 std::to_string(it->second) + ")"),
                 false;
      }
      if (layout.routes.count(c)) ++placed[c];
    }
  for (const auto& [m, r] : layout.routes) {
    if (placed[m] != 1)
      return error = At(where, r.line, "the routed mark '" + std::string(1, m) + "' stands " +
                                           std::to_string(placed[m]) + " times in the grid, a route takes one"),
             false;
    for (char p : r.points)
      if (layout.pickups.count(p))
        return error = At(where, r.line, "the route point " + std::string(1, p) + " is also a pickup mark"), false;
    for (char p : r.points)
      if (!seen.count(p))
        return error = At(where, r.line, "the route point " + std::string(1, p) + " is not in the grid"), false;
  }
  return true;
}

// "tutorial T: Chest": the mark and the part of the first-time tutorial it places.
bool ParseTutorialMark(const std::string& key, const std::string& value, int n, const std::string& where, Layout& out,
                       std::string& error) {
  const std::string mark = Trim(key.substr(8));
  if (mark.size() != 1 || mark[0] < 'A' || mark[0] > 'Z' || GridChar(mark[0]))
    return error = At(where, n, "a tutorial mark is one uppercase letter that is no grid character (\"tutorial T: Chest\"), not \"" +
                                    mark + "\""),
           false;
  const char c = mark[0];
  if (auto it = out.tutorial.find(c); it != out.tutorial.end())
    return error = At(where, n, "the tutorial mark '" + mark + "' is already declared on line " + std::to_string(it->second.line)),
           false;
  const auto& roles = TutorialRoles();
  if (std::find(roles.begin(), roles.end(), value) == roles.end())
    return error = At(where, n, "tutorial part \"" + value + "\" is not " + JoinNames(roles)), false;
  for (const auto& [other, m] : out.tutorial)
    if (m.role == value)
      return error = At(where, n, "the tutorial's " + value + " is already mark '" + std::string(1, other) + "' on line " +
                                      std::to_string(m.line)),
             false;
  out.tutorial[c] = TutorialMark{value, n};
  return true;
}

// The tutorial's parts found in the grid and replaced by what stagegen builds for them: the
// chest by 'C', the wall by 'X', the fingers by air. All four or none; one cell each, the wall a
// rectangle that touches no other breakable wall (it would merge with it).
bool PlaceTutorial(const std::vector<GridLine>& grid, int gridStart, const std::string& where, Layout& out,
                   std::string& error) {
  if (out.tutorial.empty()) return true;
  std::map<std::string, char> byRole;
  int firstLine = 0;
  for (const auto& [c, m] : out.tutorial) {
    byRole[m.role] = c;
    if (!firstLine || m.line < firstLine) firstLine = m.line;
  }
  for (const std::string& role : TutorialRoles())
    if (!byRole.count(role))
      return error = At(where, firstLine, "the tutorial needs its four parts (Chest, Wall, ChestFinger, WallFinger): no " +
                                              role + " mark (\"tutorial <mark>: " + role + "\")"),
             false;
  std::map<char, std::vector<Cell>> cells;
  for (std::size_t r = 0; r < grid.size(); ++r)
    for (std::size_t c = 0; c < grid[r].text.size(); ++c)
      if (out.tutorial.count(grid[r].text[c])) cells[grid[r].text[c]].push_back({static_cast<int>(c), static_cast<int>(r)});
  for (const auto& [c, m] : out.tutorial) {
    const std::vector<Cell>& at = cells[c];
    if (at.empty())
      return error = At(where, m.line, "the tutorial mark '" + std::string(1, c) + "' (" + m.role + ") is not in the grid"), false;
    if (m.role != "Wall" && at.size() != 1)
      return error = At(where, grid[static_cast<std::size_t>(at[1].row)].line,
                        "a second '" + std::string(1, c) + "': the tutorial's " + m.role + " takes one cell"),
             false;
  }
  // The wall: a full rectangle of its mark.
  const char wall = byRole["Wall"];
  const std::vector<Cell>& wc = cells[wall];
  int c0 = wc[0].col, c1 = c0, r0 = wc[0].row, r1 = r0;
  for (const Cell& x : wc) c0 = std::min(c0, x.col), c1 = std::max(c1, x.col), r0 = std::min(r0, x.row), r1 = std::max(r1, x.row);
  if (static_cast<int>(wc.size()) != (c1 - c0 + 1) * (r1 - r0 + 1))
    return error = At(where, grid[static_cast<std::size_t>(r0)].line,
                      "the tutorial wall '" + std::string(1, wall) + "' is not one rectangle of cells"),
           false;
  const int H = static_cast<int>(grid.size()), W = static_cast<int>(grid[0].text.size());
  for (const Cell& x : wc)
    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int c = x.col + dc, r = x.row + dr;
      if (c >= 0 && r >= 0 && c < W && r < H && grid[static_cast<std::size_t>(r)].text[static_cast<std::size_t>(c)] == 'X')
        return error = At(where, grid[static_cast<std::size_t>(r)].line,
                          "the tutorial wall touches the breakable wall in column " + std::to_string(c + 1) +
                              ": they would be one wall"),
               false;
    }
  (void)gridStart;
  out.tutorialChest = cells[byRole["Chest"]][0];
  out.tutorialWall = wc[0];
  out.chestFinger = cells[byRole["ChestFinger"]][0];
  out.wallFinger = cells[byRole["WallFinger"]][0];
  return true;
}

// The header: "key: value" lines up to "--". Returns false with the error set.
bool ParseHeaderLine(const std::string& t, int n, const std::string& where, std::map<std::string, int>& seen,
                     Layout& out, std::string& error) {
  auto colon = t.find(':');
  if (colon == std::string::npos) return error = At(where, n, "expected \"key: value\" or \"--\""), false;
  const std::string key = Trim(t.substr(0, colon)), value = Trim(t.substr(colon + 1));
  if (key.rfind("enemy", 0) == 0 && (key.size() == 5 || key[5] == ' ' || key[5] == '\t'))
    return ParseEnemyMark(key, value, n, where, out, error);
  if (key.rfind("pickup", 0) == 0 && (key.size() == 6 || key[6] == ' ' || key[6] == '\t'))
    return ParsePickupMark(key, value, n, where, out, error);
  if (key.rfind("route", 0) == 0 && (key.size() == 5 || key[5] == ' ' || key[5] == '\t'))
    return ParseRouteMark(key, value, n, where, out, error);
  if (key.rfind("tutorial", 0) == 0 && (key.size() == 8 || key[8] == ' ' || key[8] == '\t'))
    return ParseTutorialMark(key, value, n, where, out, error);
  if (key != "name" && key != "env" && key != "depth" && key != "starblink")
    return error = At(where, n, "unknown key \"" + key + "\" (name, env, depth, starblink, enemy <mark>, pickup <mark>, route <mark> or tutorial <mark>)"), false;
  if (auto [it, fresh] = seen.emplace(key, n); !fresh)
    return error = At(where, n, "\"" + key + "\" is already given on line " + std::to_string(it->second)), false;
  if (key == "name") {
    if (value.empty()) return error = At(where, n, "the name is empty"), false;
    // The name is the output file's stem: it must not reach outside the output folder.
    if (value.find_first_of("/\\") != std::string::npos || value == "." || value == "..")
      return error = At(where, n, "the name \"" + value + "\" is not a file name (no / or \\)"), false;
    out.name = value;
    out.nameLine = n;
  } else if (key == "env") {
    if (value != "City" && value != "Industrial" && value != "Japan")
      return error = At(where, n, "env \"" + value + "\" is not City, Industrial or Japan"), false;
    out.env = value;
  } else if (key == "depth") {
    if (!ParseDepth(value, out.depth))
      return error = At(where, n, "depth \"" + value + "\" is not a number above 0"), false;
  } else {
    if (value != "yes" && value != "no")
      return error = At(where, n, "starblink \"" + value + "\" is not yes or no"), false;
    out.starBlink = value == "yes";
  }
  return true;
}

// The grid: rectangular, known characters, one start and one end, at most one boss place of each kind.
bool CheckGrid(const std::vector<GridLine>& grid, int gridStart, const std::string& where, const Layout& layout,
               std::string& error) {
  if (grid.size() < 3)
    return error = At(where, gridStart, "the grid needs at least 3 rows, it has " + std::to_string(grid.size())), false;
  const std::size_t w = grid.front().text.size();
  if (w < 3) return error = At(where, grid.front().line, "the grid needs at least 3 columns"), false;
  std::map<char, int> firstLine;  // where S, E, B and N were first seen
  for (const GridLine& row : grid) {
    if (row.text.size() != w)
      return error = At(where, row.line,
                        "this row is " + std::to_string(row.text.size()) + " wide, the first (line " +
                            std::to_string(grid.front().line) + ") is " + std::to_string(w)),
             false;
    for (std::size_t i = 0; i < row.text.size(); ++i) {
      const char c = row.text[i];
      if (EnemyChar(c) && layout.enemies.count(c)) continue;
      if (PickupChar(c) && layout.pickups.count(c)) continue;
      if (RouteChar(c) && OnRoute(layout, c)) continue;  // CheckRoutes
      if (layout.tutorial.count(c)) continue;  // PlaceTutorial
      if (!GridChar(c))
        return error = At(where, row.line,
                          "unknown grid character " + Shown(c) + " in column " + std::to_string(i + 1) +
                              (EnemyChar(c) ? " (an enemy mark is declared in the header: \"enemy " +
                                                  std::string(1, c) + ": Soldier Rifle\")"
                               : PickupChar(c) ? " (a pickup mark is declared in the header: \"pickup " +
                                                     std::string(1, c) + ": HeartPickup\")"
                                               : "")),
               false;
      if (c != 'S' && c != 'E' && c != 'B' && c != 'N') continue;
      if (auto [it, fresh] = firstLine.emplace(c, row.line); !fresh)
        return error = At(where, row.line,
                          "a second '" + std::string(1, c) + "' (the first is on line " + std::to_string(it->second) +
                              "): the grid takes one"),
               false;
    }
  }
  if (!firstLine.count('S')) return error = At(where, gridStart, "the grid has no 'S' (the start elevator)"), false;
  if (!firstLine.count('E')) return error = At(where, gridStart, "the grid has no 'E' (the end elevator)"), false;
  return true;
}

}  // namespace

namespace {
// The name ends up in JSON text, which must be UTF-8; so must the whole layout.
// The JSON writer's own check decides, so nothing it would refuse gets through.
bool ValidUtf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}
}  // namespace

const std::vector<std::string>& PickupTemplates() {
  static const std::vector<std::string> names = {"HeartPickup",  "CoinsPickup",  "CoinsPickupBig",
                                                 "HammerPickup", "MedKitPickup", "ShieldPickup"};
  return names;
}

const std::vector<std::string>& TutorialRoles() {
  static const std::vector<std::string> roles{"Chest", "Wall", "ChestFinger", "WallFinger"};
  return roles;
}

const std::vector<std::string>& EnemyKinds() {
  static const std::vector<std::string> kinds = {"Soldier", "Ninja", "SoldierFly", "Tank", "Robot"};
  return kinds;
}

const std::vector<std::string>& EnemyWeapons() {
  static const std::vector<std::string> weapons = {"Rifle", "Burst", "Bazooka", "Laser", "Sniper", "Shuriken"};
  return weapons;
}

// One template per kind and weapon (tools/models/make_enemies.py writes them).
const std::vector<std::string>& KindWeapons(const std::string& kind) {
  static const std::map<std::string, std::vector<std::string>> carried = {
      {"Soldier", {"Rifle", "Burst", "Bazooka", "Laser", "Sniper"}},
      {"Ninja", {"Shuriken"}},
      {"SoldierFly", {"Rifle"}},
      {"Tank", {"Bazooka"}},
      {"Robot", {"Laser"}}};
  static const std::vector<std::string> none;
  auto it = carried.find(kind);
  return it == carried.end() ? none : it->second;
}

bool ParseLayout(const std::string& text, const std::string& where, Layout& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  int gridStart = 0;  // the line of "--", 0 while in the header
  std::map<std::string, int> seen;
  std::vector<GridLine> grid;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ValidUtf8(line)) return error = At(where, n, "the line is not valid UTF-8 text"), false;
    if (!gridStart) {
      const std::string t = Trim(line);
      if (t.empty() || t[0] == ';') continue;
      if (t == "--") {
        gridStart = n;
        continue;
      }
      if (!ParseHeaderLine(t, n, where, seen, out, error)) return false;
      continue;
    }
    if (Trim(line).empty()) continue;
    grid.push_back({line, n});
  }
  if (!gridStart)
    return error = At(where, std::max(n, 1), "no \"--\" line: the grid follows the header after \"--\""), false;
  if (out.name.empty()) return error = At(where, gridStart, "the header has no \"name:\" line"), false;
  if (!CheckGrid(grid, gridStart, where, out, error)) return false;
  if (!CheckRoutes(grid, gridStart, where, out, error)) return false;
  if (!PlaceTutorial(grid, gridStart, where, out, error)) return false;
  for (GridLine& row : grid) {
    for (char& c : row.text)
      if (auto it = out.tutorial.find(c); it != out.tutorial.end())
        c = it->second.role == "Chest" ? 'C' : it->second.role == "Wall" ? 'X' : '.';
    out.rows.push_back(std::move(row.text));
    out.rowLines.push_back(row.line);
  }
  return true;
}

namespace {

// The layout's grid addressed from the bottom: row 0 is the floor row.
// Cell (c, r) spans x in [c - W/2, c + 1 - W/2] and y in [r - 1, r]: the top of the bottom row is y = 0.
struct Grid {
  explicit Grid(const Layout& l)
      : layout(l), H(static_cast<int>(l.rows.size())), W(static_cast<int>(l.rows.front().size())) {}
  char At(int c, int r) const {
    return layout.rows[static_cast<std::size_t>(H - 1 - r)][static_cast<std::size_t>(c)];
  }
  float X(float c) const { return c - W / 2.0f; }
  float Y(float r) const { return r - 1.0f; }
  // The back wall's front face sits a quarter unit behind the play volume.
  float BackZ() const { return layout.depth / 2 + 0.25f; }

  const Layout& layout;
  const int H, W;
};

// A box with a MeshRenderer; a window's second material slot is given as secondMat.
Json Box(const std::string& name, const std::string& layer, Json pos, Json size, const std::string& mat,
         bool collider, const std::string& secondMat = "") {
  Json o = Json::object();
  o["name"] = name;
  o["layer"] = layer;
  o["position"] = std::move(pos);
  o["scale"] = std::move(size);
  Json comps = Json::array();
  Json mr = {{"type", "MeshRenderer"}, {"mesh", "Box"}};
  Json mats = Json::array({mat});
  if (!secondMat.empty()) mats.push_back(secondMat);
  mr["materials"] = mats;
  comps.push_back(mr);
  if (collider) comps.push_back({{"type", "BoxCollider"}});
  o["components"] = comps;
  return o;
}

// The Stage component's object lists, in the order the game reads them; the steps below fill them.
Json EmptyLists() {
  Json lists = Json::object();
  for (const char* k : {"Wallstripes", "Walls", "Floor", "ElevatorDoors", "ElevatorFrames", "Balks", "Windows"})
    lists[k] = Json::array();
  return lists;
}

// Greedy rectangles: extend right over the same character, then up while the whole span matches.
template <class Pick>
std::vector<Rect> MergeCells(const Grid& g, Pick pick) {
  std::vector<std::vector<bool>> used(static_cast<std::size_t>(g.W), std::vector<bool>(static_cast<std::size_t>(g.H)));
  std::vector<Rect> rects;
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c) {
      const char ch = g.At(c, r);
      if (!pick(ch) || used[c][r]) continue;
      int c1 = c;
      while (c1 + 1 < g.W && g.At(c1 + 1, r) == ch && !used[c1 + 1][r]) ++c1;
      int r1 = r;
      for (;;) {
        if (r1 + 1 >= g.H) break;
        bool ok = true;
        for (int k = c; k <= c1; ++k) ok = ok && g.At(k, r1 + 1) == ch && !used[k][r1 + 1];
        if (!ok) break;
        ++r1;
      }
      for (int k = c; k <= c1; ++k)
        for (int q = r; q <= r1; ++q) used[k][q] = true;
      rects.push_back({c, r, c1, r1, ch});
    }
  return rects;
}

// One collider box per merged rectangle, named and listed by what it is: floor, platform, wall,
// ceiling or pillar.
void AddSolidBoxes(const Grid& g, Json& geometry, Json& lists) {
  const std::string& E = g.layout.env;
  std::map<std::string, int> count;
  for (auto& rc : MergeCells(g, Solid)) {
    const bool floorLike = rc.ch == '=' || rc.r0 == 0;
    const bool ceiling = rc.ch == '#' && rc.r1 == g.H - 1 && rc.r0 == g.H - 1;
    const std::string kind = rc.ch == '|' ? "Balk"
                             : ceiling    ? "Ceiling"
                             : floorLike  ? (rc.ch == '=' ? "Platform" : "Floor")
                                          : "Wall";
    const std::string name = kind + "_" + std::to_string(count[kind]++);
    const float x = g.X((rc.c0 + rc.c1 + 1) / 2.0f), y = g.Y((rc.r0 + rc.r1 + 1) / 2.0f);
    const float sx = static_cast<float>(rc.c1 - rc.c0 + 1), sy = static_cast<float>(rc.r1 - rc.r0 + 1);
    const std::string list = kind == "Balk" || kind == "Ceiling" ? "Balks" : kind == "Wall" ? "Walls" : "Floor";
    const std::string mat = E + (list == "Balks" ? "Balks" : list == "Walls" ? "Walls" : "Floor");
    geometry.push_back(Box(name, "Map", Vec(x, y, 0), Vec(sx, sy, g.layout.depth), mat, true));
    lists[list].push_back("Geometry/" + name);
  }
}

// The back wall behind the play plane and its stripe at floor level.
void AddBackWall(const Grid& g, Json& geometry, Json& lists) {
  const std::string& E = g.layout.env;
  const float back = g.BackZ();
  geometry.push_back(Box("BackWall", "Map", Vec(0, g.Y(g.H / 2.0f), back), Vec(g.W, g.H, 0.5f), E + "Walls", false));
  lists["Walls"].push_back("Geometry/BackWall");
  geometry.push_back(
      Box("WallStripe", "Map", Vec(0, 0.6f, back - 0.3f), Vec(g.W - 2, 0.4f, 0.1f), E + "Wallstripes", false));
  lists["Wallstripes"].push_back("Geometry/WallStripe");
}

// A window in the back wall for every W, framed like the elevators.
void AddWindows(const Grid& g, Json& geometry, Json& lists) {
  const std::string& E = g.layout.env;
  const float back = g.BackZ();
  int windows = 0;
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c)
      if (g.At(c, r) == 'W') {
        const std::string name = "Window_" + std::to_string(windows++);
        geometry.push_back(Box(name, "Map", Vec(g.X(c + 0.5f), g.Y(r + 0.5f), back - 0.3f), Vec(1.6f, 1.6f, 0.1f),
                               E + "ElevatorFrames", false, E + "Window"));
        lists["Windows"].push_back("Geometry/" + name);
      }
}

// Where the first ch of the grid (bottom row first) stands: on the floor of its cell's column,
// or null when the grid has none.
Json StandingPosition(const Grid& g, char ch) {
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c)
      if (g.At(c, r) == ch) {
        int floorRow = r;
        while (floorRow > 0 && !Support(g.At(c, floorRow - 1))) --floorRow;
        return Vec(g.X(c + 0.5f), g.Y(static_cast<float>(floorRow)), 0);
      }
  return Json();
}

// The elevators are the templates of assets/templates/elevators ("StartElevator",
// "EndElevator"), given this stage's world positions: where the hero walks out
// to, the end's entry zone and the arrow's target.
// The hero walks out 2.5 units into the stage and is taken in from just before the end car.
Json Elevators(const Grid& g, Json& lists) {
  Json elevators = Json::array();
  for (auto [ch, n] : {std::pair{'S', "Start"}, {'E', "End"}}) {
    Json pos = StandingPosition(g, ch);
    const float x = pos[0].get<float>(), y = pos[1].get<float>();
    Json e = {{"name", n}, {"position", std::move(pos)}};
    const bool start = ch == 'S';
    e["template"] = start ? "StartElevator" : "EndElevator";
    if (start)
      e["set"] = {{"StartElevator", {{"moveToPos", Vec(x + HeroStepOut, y + 0.95f, 0)}}}};
    else
      e["set"] = {{"EndElevator", {{"zoneZ", Json::array({Num(x - 2.6f), Num(x + 2.0f)})}, {"posZoneY", Num(y + 0.95f)}}},
                  {"Arrow:StageArrowToElevator", {{"localPositionElevator", Vec(x, y + 0.95f, 0)}}}};
    elevators.push_back(std::move(e));
    lists["ElevatorFrames"].push_back(std::string("Elevators/") + n + "/Frame");
    lists["ElevatorDoors"].push_back(std::string("Elevators/") + n + "/Door/Left");
    lists["ElevatorDoors"].push_back(std::string("Elevators/") + n + "/Door/Right");
  }
  return elevators;
}

// The boss places: where the grid puts B and N, else 3/5 of the way across and at the end elevator.
// Those found come first, then the defaults, in that order.
Json Places(const Grid& g, const Json& elevators) {
  Json places = Json::array();
  const Json boss = StandingPosition(g, 'B'), narrative = StandingPosition(g, 'N');
  if (!boss.is_null()) places.push_back({{"name", "BossPlace"}, {"position", boss}});
  if (!narrative.is_null()) places.push_back({{"name", "NarrativeBossPlace"}, {"position", narrative}});
  if (boss.is_null()) places.push_back({{"name", "BossPlace"}, {"position", Vec(g.X(g.W * 0.6f), 0, 0)}});
  if (narrative.is_null()) places.push_back({{"name", "NarrativeBossPlace"}, {"position", elevators[1]["position"]}});
  return places;
}

// Borders: trigger volumes just outside the walls, floor and ceiling.
Json Borders(const Grid& g) {
  auto border = [](const char* name, Json pos, Json size) {
    return Json{{"name", name},
                {"layer", "Border"},
                {"position", std::move(pos)},
                {"scale", std::move(size)},
                {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}})}};
  };
  const int H = g.H, W = g.W;
  const float depth = g.layout.depth;
  return Json::array({border("Left", Vec(g.X(-1.0f), g.Y(H / 2.0f), 0), Vec(2, H + 4, depth)),
                      border("Right", Vec(g.X(W + 1.0f), g.Y(H / 2.0f), 0), Vec(2, H + 4, depth)),
                      border("Bottom", Vec(0, g.Y(-1.0f), 0), Vec(W + 4, 2, depth)),
                      border("Top", Vec(0, g.Y(H + 1.0f), 0), Vec(W + 4, 2, depth))});
}

Json MeshPart(const std::string& name, Json pos, Json scale, const std::string& mat, const std::string& mesh = "Box");

// A seeded sequence in [0, 1), from the layout's name: a stage looks the same on every run.
struct NameSeed {
  explicit NameSeed(const std::string& name) {
    for (char ch : name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
  }
  float operator()() {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  }
  unsigned seed = 2166136261u;
};

// One prop of assets/templates/props (tools/models/make_props.py), nested where it stands.
Json PropAt(const std::string& name, const std::string& templ, Json pos, float scale = 1) {
  Json o = {{"name", name}, {"template", templ}, {"position", std::move(pos)}};
  if (scale != 1) o["scale"] = Vec(scale, scale, scale);
  return o;
}

// The background, seen through the back wall's windows. The city is a skyline of towers; Japan
// and Industrial get their own outlines (pagodas, torii and cherry trees under a far mountain;
// chimneys, gas holders and cranes), so a glance through a window names the place. The colour
// scheme repaints all of it but the haze with the background material: only outlines count here.
Json Skyline(const Grid& g) {
  const std::string& E = g.layout.env;
  NameSeed next(g.layout.name);
  Json skyline = Json::array();
  auto across = [&](int i, int n) { return g.X(g.W * (i + 0.5f) / static_cast<float>(n)); };
  if (E == "Japan") {
    skyline.push_back(PropAt("Mountain", "JapanMountainFar", Vec(g.X(g.W * next()), -4, 80), 1.6f));
    const char* kinds[] = {"JapanPagodaFar", "JapanCherryFar", "JapanToriiFar", "JapanCherryFar",
                           "JapanPagodaFar", "JapanCherryFar"};
    for (int i = 0; i < 6; ++i) {
      const std::string k = kinds[(i + static_cast<int>(next() * 2)) % 6];
      const bool pagoda = k == "JapanPagodaFar";
      const float scale = pagoda ? 1.1f + 0.3f * next() : k == "JapanToriiFar" ? 2.0f : 1.6f + 0.4f * next();
      skyline.push_back(PropAt(k.substr(5, k.size() - 8) + "_" + std::to_string(i), k,
                               Vec(across(i, 6) + 2 * next() - 1, -3, pagoda ? 40 + 6 * next() : 28 + 6 * next()),
                               scale));
    }
  } else if (E == "Industrial") {
    for (int i = 0; i < 7; ++i) {
      const int kind = (i + static_cast<int>(next() * 3)) % 3;
      const float x = across(i, 7), z = 32 + 8 * next();
      if (kind == 0)
        skyline.push_back(PropAt("Chimney_" + std::to_string(i), "IndustrialChimneyFar", Vec(x, -6, z), 0.8f + 0.4f * next()));
      else if (kind == 1)
        skyline.push_back(PropAt("GasHolder_" + std::to_string(i), "IndustrialGasHolderFar", Vec(x, -4, z + 6), 1.0f));
      else
        skyline.push_back(PropAt("Gantry_" + std::to_string(i), "IndustrialGantryFar", Vec(x, -4, z), 0.9f + 0.3f * next()));
    }
    for (int i = 0; i < 4; ++i) {
      const float h = 6 + 8 * next(), w = 6 + 5 * next();
      skyline.push_back(Box("Shed_" + std::to_string(i), "Default", Vec(across(i, 4), h / 2 - 6, 46 + 6 * next()),
                            Vec(w, h, 4), E + "Background", false));
    }
  } else {
    for (int i = 0; i < 8; ++i) {
      const float h = 8 + 18 * next(), w = 4 + 5 * next();
      skyline.push_back(Box("Building_" + std::to_string(i), "Default", Vec(across(i, 8), h / 2 - 6, 30 + 10 * next()),
                            Vec(w, h, 4), E + "Background", false));
    }
  }
  skyline.push_back({{"name", "SmokeWhiteSoft"}, {"position", Vec(0, 2, 24)}, {"scale", Vec(g.W * 1.5f, 3, 0.1f)},
                     {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"},
                                                  {"materials", Json::array({"StageSmoke"})}}})}});
  return skyline;
}

// True when cells c0..c1 of rows r0..r1 hold nothing a prop behind them would clash with: no
// solid block, window, breakable or elevator, and no enemy, chest or pickup (whose outline must
// stand clear).
bool ClearBehind(const Grid& g, int c0, int c1, int r0, int r1) {
  for (int c = std::max(c0, 0); c <= std::min(c1, g.W - 1); ++c)
    for (int r = std::max(r0, 0); r <= std::min(r1, g.H - 1); ++r) {
      const char ch = g.At(c, r);
      if (Support(ch) || ChestChar(ch) || ch == 'W' || ch == 'S' || ch == 'E' || (ch >= 'a' && ch <= 'z') ||
          (ch >= '0' && ch <= '9'))
        return false;
    }
  return c0 >= 1 && c1 <= g.W - 2;
}

// True when no enemy stands in columns c0..c1: seen from the camera, a picture on the back wall
// slides a few cells off the enemy standing in front of it, so it keeps that much away.
bool NoEnemyNear(const Grid& g, int c0, int c1) {
  for (int c = std::max(c0, 0); c <= std::min(c1, g.W - 1); ++c)
    for (int r = 0; r < g.H; ++r)
      if (g.layout.enemies.count(g.At(c, r))) return false;
  return true;
}

// A band of hazard stripes, yellow and black, along the front face of a block's top edge.
void AddHazardBand(const Grid& g, float left, float right, float top, int& n, Json& out) {
  const float z = -g.layout.depth / 2 - 0.02f;
  int k = 0;
  for (float x = left; x + 0.25f <= right; x += 0.5f, ++k)
    out.push_back(MeshPart("Hazard_" + std::to_string(n++), Vec(x + 0.25f, top - 0.2f, z), Vec(0.5f, 0.3f, 0.04f),
                           k % 2 ? "PropHazardBlack" : "PropHazardYellow"));
}

// The room's own props, under "Props": scenery in front of the back wall (and, for Industrial,
// hazard bands on the platforms' faces). No colour scheme repaints them and none has a collider,
// so they never change a flight.
Json RoomProps(const Grid& g) {
  const std::string& E = g.layout.env;
  Json out = Json::array();
  const float back = g.layout.depth / 2;
  const float ceiling = static_cast<float>(g.H - 2);
  if (E == "City") {
    // Offices: light panels under the ceiling, pictures between the windows, plants and a vending
    // machine along the floor.
    for (int c = 3, i = 0; c < g.W - 3; c += 6)
      if (ClearBehind(g, c - 1, c + 1, g.H - 2, g.H - 2))
        out.push_back(PropAt("Light_" + std::to_string(i++), "CityLight", Vec(g.X(c + 0.5f), ceiling - 0.07f, back - 1.6f)));
    for (int c = 8, i = 0; c < g.W - 3; c += 8)
      if (ClearBehind(g, c - 1, c + 1, g.H - 6, g.H - 5) && NoEnemyNear(g, c - 4, c + 4))
        out.push_back(PropAt("Picture_" + std::to_string(i++), "CityPicture", Vec(g.X(c + 0.5f), ceiling - 4.0f, back - 0.05f)));
    bool vending = false;
    for (int c = 6, i = 0; c < g.W - 5; c += 5)
      if (ClearBehind(g, c - 1, c + 1, 1, 3)) {
        const bool machine = !vending && c > g.W / 2;
        vending = vending || machine;
        out.push_back(PropAt((machine ? "Vending_" : "Plant_") + std::to_string(i++), machine ? "CityVending" : "CityPlant",
                             Vec(g.X(c + 0.5f), 0, back - 0.6f)));
        c += 4;
      }
  } else if (E == "Japan") {
    // Vermilion beams under the ceiling, the lanterns hanging between them, shoji along the floor.
    for (int c = 1, i = 0; c + 8 <= g.W - 1; c += 9, ++i)
      out.push_back(PropAt("Beam_" + std::to_string(i), "JapanBeam", Vec(g.X(c + 4.0f), ceiling - 0.2f, back - 0.45f)));
    for (int c = 4, i = 0; c < g.W - 3; c += 5)
      if (ClearBehind(g, c - 1, c + 1, g.H - 4, g.H - 2))
        out.push_back(PropAt("Lantern_" + std::to_string(i++), "JapanLantern",
                             Vec(g.X(c + 0.5f), ceiling - 1.5f, back - 1.3f)));
    for (int c = 5, i = 0; c < g.W - 4; c += 4)
      if (ClearBehind(g, c - 1, c + 1, 1, 3)) {
        out.push_back(PropAt("Shoji_" + std::to_string(i++), "JapanShoji", Vec(g.X(c + 0.5f), 0, back - 0.2f)));
        c += 3;  // screens stand in pairs at most, with wall between
      }
  } else if (E == "Industrial") {
    for (int c = 1, i = 0; c + 8 <= g.W - 1; c += 8, ++i) {
      out.push_back(PropAt("Girder_" + std::to_string(i), "IndustrialGirder", Vec(g.X(c + 4.0f), ceiling - 0.55f, back - 0.7f)));
      if (ClearBehind(g, c, c + 7, 1, 3))
        out.push_back(PropAt("Pipes_" + std::to_string(i), "IndustrialPipes", Vec(g.X(c + 4.0f), 1.4f, back - 0.4f)));
    }
    for (int c = 6, i = 0; c < g.W - 6; c += 6)
      if (ClearBehind(g, c - 1, c + 1, 1, 4)) {
        out.push_back(PropAt("Tank_" + std::to_string(i++), "IndustrialTank", Vec(g.X(c + 0.5f), 0, back - 1.4f)));
        c += 6;
      }
    int n = 0;
    AddHazardBand(g, g.X(1), g.X(g.W - 1.0f), 0, n, out);
    for (auto& rc : MergeCells(g, [](char ch) { return ch == '='; }))
      AddHazardBand(g, g.X(static_cast<float>(rc.c0)), g.X(rc.c1 + 1.0f), g.Y(rc.r1 + 1.0f), n, out);
  }
  return out;
}

// ---- breakables and enemies ----

// A merged rectangle of cells in world units: its centre and its size.
struct Span {
  float x, y, w, h;
};
Span SpanOf(const Grid& g, const Rect& rc) {
  return {g.X((rc.c0 + rc.c1 + 1) / 2.0f), g.Y((rc.r0 + rc.r1 + 1) / 2.0f), static_cast<float>(rc.c1 - rc.c0 + 1),
          static_cast<float>(rc.r1 - rc.r0 + 1)};
}

Json MeshPart(const std::string& name, Json pos, Json scale, const std::string& mat, const std::string& mesh) {
  return {{"name", name},
          {"position", std::move(pos)},
          {"scale", std::move(scale)},
          {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", Json::array({mat})}}})}};
}

// A burst of pieces where a breakable was, thrown outward and falling.
Json Burst(const std::string& name, float w, float h, const std::string& mat, int count, Json size) {
  Json ps = {{"type", "ParticleSystem"},
             {"duration", 0.5},
             {"looping", false},
             {"playOnAwake", false},
             {"startLifetime", Json::array({0.6, 1.3})},
             {"startSpeed", Json::array({2.5, 6.5})},
             {"startSize", std::move(size)},
             {"startRotation", Json::array({0, 360})},
             {"rotationSpeed", Json::array({-540, 540})},
             {"gravityModifier", 1.2},
             {"simulationSpace", "World"},
             {"rateOverTime", 0},
             {"bursts", Json::array({{{"time", 0}, {"count", count}}})},
             {"shape", "Box"},
             {"shapeBox", Vec(w, h, 0.6f)},
             {"colorOverLifetime", Json::array({Json::array({1, 1, 1, 1}), Json::array({1, 1, 1, 0})})},
             {"materials", Json::array({mat})}};
  return {{"name", name}, {"components", Json::array({ps})}};
}

// A wall only the hammer breaks: a brick block that bursts into pieces (two by two per cell),
// which lie inactive until the break and collide 0.3 s after it.
Json BreakableWallObject(const Grid& g, const Rect& rc, const std::string& path) {
  const Span s = SpanOf(g, rc);
  const float depth = g.layout.depth;
  Json intact = Json::array({MeshPart("Block", Vec(0, 0, 0), Vec(s.w, s.h, 1.6f), "WallBrick")});
  // Mortar courses every half unit, so the block reads as bricks.
  for (int k = 1; k < static_cast<int>(s.h * 2); ++k)
    intact.push_back(MeshPart("Course_" + std::to_string(k - 1), Vec(0, -s.h / 2 + k * 0.5f, 0),
                              Vec(s.w + 0.02f, 0.05f, 1.62f), "WallBrickDark"));
  Json debris = Json::array(), bodies = Json::array();
  int n = 0;
  for (int c = rc.c0; c <= rc.c1; ++c)
    for (int r = rc.r0; r <= rc.r1; ++r)
      for (int q = 0; q < 4; ++q) {
        const float px = g.X(c + 0.25f + 0.5f * (q % 2)) - s.x, py = g.Y(r + 0.25f + 0.5f * (q / 2)) - s.y;
        const std::string name = "Piece_" + std::to_string(n);
        debris.push_back({{"name", name},
                          {"layer", "EnemyDeadParts"},
                          {"active", false},
                          {"position", Vec(px, py, 0)},
                          {"scale", Vec(0.46f, 0.46f, 1.5f)},
                          {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"},
                                                       {"materials", Json::array({(n + r) % 3 ? "WallBrick" : "WallBrickDark"})}},
                                                      {{"type", "Rigidbody"}, {"mass", 1.0}, {"isKinematic", true},
                                                       {"angularDrag", 0.5}, {"constraints", 8}},
                                                      {{"type", "BoxCollider"}, {"enabled", false}}})}});
        bodies.push_back(path + "/Debris/" + name);
        ++n;
      }
  Json wall = {{"type", "BreakableWall"},
               {"_collider", path},
               {"_rigidbodies", bodies},
               {"_colliders", bodies},
               {"_disableObjectsOnBreak", Json::array({path + "/Intact"})},
               {"_disableCollidersOnBreak", Json::array({path})}};
  return {{"name", path.substr(path.rfind('/') + 1)},
          {"layer", "Breakable"},
          {"position", Vec(s.x, s.y, 0)},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(s.w, s.h, depth)}}, wall})},
          {"children", Json::array({{{"name", "Intact"}, {"children", intact}}, {{"name", "Debris"}, {"children", debris}}})}};
}

// Glass and doors break at a touch. They stand across the way as thin slabs (across the run of
// cells that is shorter), as deep as the stage.
Json ShatterObject(const Grid& g, const Rect& rc, const std::string& path, bool door) {
  const Span s = SpanOf(g, rc);
  const bool upright = s.h >= s.w;
  const float t = door ? 0.5f : 0.24f;
  const float w = upright ? t : s.w, h = upright ? s.h : t;
  Json parts = Json::array(), renderers = Json::array();
  auto add = [&](Json part) {
    renderers.push_back(path + "/" + part["name"].get<std::string>());
    parts.push_back(std::move(part));
  };
  if (door) {
    add(MeshPart("Panel", Vec(0, 0, 0), Vec(w, h, 1.4f), "DoorWood"));
    // The face toward the camera: an inset, two bands and the handle.
    add(MeshPart("Inset", Vec(0, 0, -0.71f), Vec(w * 0.7f, h * 0.7f, 0.03f), "WallBrickDark"));
    add(MeshPart("BandTop", Vec(0, h * 0.38f, -0.72f), Vec(w * 1.04f, 0.08f, 0.04f), "GunMetal"));
    add(MeshPart("BandBottom", Vec(0, -h * 0.38f, -0.72f), Vec(w * 1.04f, 0.08f, 0.04f), "GunMetal"));
    add(MeshPart("Handle", Vec(0, 0, -0.76f), Vec(0.14f, 0.14f, 0.1f), "DoorHandle", "Sphere"));
  } else {
    add(MeshPart("Pane", Vec(0, 0, 0), Vec(w, h, 1.8f), "GlassPane"));
    const bool along = upright;  // the frame caps the pane's two ends
    add(MeshPart("CapA", along ? Vec(0, h / 2 - 0.04f, 0) : Vec(-w / 2 + 0.04f, 0, 0),
                 along ? Vec(w + 0.06f, 0.08f, 1.84f) : Vec(0.08f, h + 0.06f, 1.84f), "GlassFrame"));
    add(MeshPart("CapB", along ? Vec(0, -h / 2 + 0.04f, 0) : Vec(w / 2 - 0.04f, 0, 0),
                 along ? Vec(w + 0.06f, 0.08f, 1.84f) : Vec(0.08f, h + 0.06f, 1.84f), "GlassFrame"));
  }
  parts.push_back(door ? Burst("Burst", w, h, "DoorSplinter", 26, Json::array({0.12, 0.3}))
                       : Burst("Burst", w, h, "GlassShard", 44, Json::array({0.06, 0.2})));
  Json comp = {{"type", door ? "Door" : "Glass"},
               {"particleSystem", path + "/Burst"},
               {"colliders", Json::array({path})},
               {"renderers", renderers}};
  return {{"name", path.substr(path.rfind('/') + 1)},
          {"layer", "Breakable"},
          {"position", Vec(s.x, s.y, 0)},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(w, h, g.layout.depth)}}, comp})},
          {"children", parts}};
}

// Every X, G and D region of the grid, in reading order by kind.
// The grid row from the bottom of a cell given from the top.
int FromBottom(const Grid& g, const Cell& cell) { return g.H - 1 - cell.row; }

// True for the merged wall that holds the tutorial's wall cell.
bool TutorialWallRect(const Grid& g, const Rect& rc) {
  if (!g.layout.HasTutorial() || rc.ch != 'X') return false;
  const int c = g.layout.tutorialWall.col, r = FromBottom(g, g.layout.tutorialWall);
  return c >= rc.c0 && c <= rc.c1 && r >= rc.r0 && r <= rc.r1;
}

Json Breakables(const Grid& g) {
  Json out = Json::array();
  std::map<char, int> count;
  for (const Rect& rc : MergeCells(g, BreakableChar)) {
    const char* kind = rc.ch == 'X' ? "Wall" : rc.ch == 'G' ? "Glass" : "Door";
    const std::string path = TutorialWallRect(g, rc) ? std::string("Breakables/TutorialWall")
                                                     : std::string("Breakables/") + kind + "_" + std::to_string(count[rc.ch]++);
    out.push_back(rc.ch == 'X' ? BreakableWallObject(g, rc, path) : ShatterObject(g, rc, path, rc.ch == 'D'));
  }
  return out;
}

// Where a route point stands: a ninja's perch above what is below the digit, a flyer's point in
// the cell's middle. The route's first point is the enemy's own cell.
Json RoutePointAt(const Grid& g, int c, int r, bool perch) {
  int floorRow = r;
  if (perch)
    while (floorRow > 0 && !Support(g.At(c, floorRow - 1))) --floorRow;
  // A perch stands half a unit above its floor: the ninja's arrival test measures from its feet
  // plus that half unit.
  return Vec(g.X(c + 0.5f), perch ? g.Y(static_cast<float>(floorRow)) + 0.5f : g.Y(r + 0.5f), 0);
}

bool FindCell(const Grid& g, char ch, int& col, int& row) {
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c)
      if (g.At(c, r) == ch) return col = c, row = r, true;
  return false;
}

// The "Routes" objects: each routed enemy's start and its points, named "<mark>_<n>"
// (n = 0 the enemy's own cell).
Json Routes(const Grid& g) {
  Json out = Json::array();
  for (const auto& [mark, route] : g.layout.routes) {
    const bool perch = g.layout.enemies.at(mark).kind == "Ninja";
    std::vector<char> cells{mark};
    cells.insert(cells.end(), route.points.begin(), route.points.end());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      int c = 0, r = 0;
      if (!FindCell(g, cells[i], c, r)) continue;
      out.push_back({{"name", std::string(1, mark) + "_" + std::to_string(i)}, {"position", RoutePointAt(g, c, r, perch)}});
    }
  }
  return out;
}

// The routed enemy's own field set to its points: a ninja's perches, a flyer's path.
Json RouteSet(const Grid& g, char mark, const std::string& kind, const std::string&) {
  Json points = Json::array();
  const std::size_t n = g.layout.routes.at(mark).points.size() + 1;
  for (std::size_t i = 0; i < n; ++i) points.push_back("Routes/" + std::string(1, mark) + "_" + std::to_string(i));
  if (kind == "Ninja") return {{"EnemyNinja", {{"movePoints", points}}}};
  return {{"EnemySoldierFly", {{"points", points}}}};
}

// One enemy per mark, standing on what is below it and turned toward the start elevator.
Json Enemies(const Grid& g, float startX) {
  Json out = Json::array();
  int n = 0;
  for (int r = g.H - 1; r >= 0; --r)
    for (int c = 0; c < g.W; ++c) {
      auto it = g.layout.enemies.find(g.At(c, r));
      if (it == g.layout.enemies.end()) continue;
      int floorRow = r;
      while (floorRow > 0 && !Support(g.At(c, floorRow - 1))) --floorRow;
      const float x = g.X(c + 0.5f);
      const std::string name = "Enemy_" + std::to_string(n++);
      Json enemy = {{"name", name},
                    {"template", it->second.Template()},
                    {"position", Vec(x, g.Y(static_cast<float>(floorRow)), 0)},
                    {"rotation", Vec(0, x >= startX ? -90.0f : 90.0f, 0)}};
      if (g.layout.routes.count(it->first)) enemy["set"] = RouteSet(g, it->first, it->second.kind, name);
      out.push_back(std::move(enemy));
    }
  return out;
}

// One wood chest per 'C', standing on what is below it, in reading order from the bottom.
Json Chests(const Grid& g) {
  Json out = Json::array();
  int n = 0;
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c) {
      if (!ChestChar(g.At(c, r))) continue;
      int floorRow = r;
      while (floorRow > 0 && !Support(g.At(c, floorRow - 1))) --floorRow;
      const Json pos = Vec(g.X(c + 0.5f), g.Y(static_cast<float>(floorRow)), 0);
      if (g.layout.HasTutorial() && c == g.layout.tutorialChest.col && r == FromBottom(g, g.layout.tutorialChest)) {
        // The tutorial's chest: it holds a hammer, and the drop table leaves it alone.
        out.push_back({{"name", "TutorialChest"},
                       {"template", "WoodChest"},
                       {"position", pos},
                       {"set", {{"WoodChest", {{"KeepLayoutItem", true}, {"item", "Chests/TutorialChest/Hammer"}}}}},
                       {"children", Json::array({{{"name", "Hammer"},
                                                  {"template", "HammerChestItem"},
                                                  {"position", Vec(0, 0.4f, 0)}}})}});
        continue;
      }
      out.push_back({{"name", "Chest_" + std::to_string(n++)}, {"template", "WoodChest"}, {"position", pos}});
    }
  return out;
}

// One pickup per declared digit, floating at the middle of its cell.
Json Pickups(const Grid& g) {
  Json out = Json::array();
  int n = 0;
  for (int r = 0; r < g.H; ++r)
    for (int c = 0; c < g.W; ++c) {
      auto it = g.layout.pickups.find(g.At(c, r));
      if (it == g.layout.pickups.end()) continue;
      out.push_back({{"name", "Pickup_" + std::to_string(n++)},
                     {"template", it->second.pickup},
                     {"position", Vec(g.X(c + 0.5f), g.Y(r + 0.5f), 0)}});
    }
  return out;
}

// The first-time tutorial: its FTUE behaviour and the two hands, each hovering with its
// fingertip at the bottom of its cell; the chest and the wall are built with the others.
Json Tutorial(const Grid& g) {
  auto finger = [&](const char* name, const Cell& cell) {
    const int r = FromBottom(g, cell);
    return Json{{"name", name},
                {"template", name},
                {"active", false},
                {"position", Vec(g.X(cell.col + 0.5f), g.Y(static_cast<float>(r)) + 0.85f, -0.2f)}};
  };
  return {{"name", "Tutorial"},
          {"components", Json::array({{{"type", "FTUE"},
                                        {"_fingerOnChest", "Tutorial/FingerOnChest"},
                                        {"_fingerOnWall", "Tutorial/FingerOnWall"},
                                        {"_chest", "Chests/TutorialChest"},
                                        {"_breakableWall", "Breakables/TutorialWall"}}})},
          {"children", Json::array({finger("FingerOnChest", g.layout.chestFinger),
                                    finger("FingerOnWall", g.layout.wallFinger)})}};
}

// The root's Stage component: its size, its elevators, the object lists and its events.
Json StageComponent(const Grid& g, const Json& lists) {
  Json stage = Json::object();
  stage["type"] = "Stage";
  stage["widthStage"] = g.layout.depth;
  stage["hegihtStage"] = Json::array({0, g.H - 2});
  stage["startElevator"] = "Elevators/Start";
  stage["endElevator"] = "Elevators/End";
  for (auto& [k, v] : lists.items()) stage[k] = v;
  stage["Background"] = "Background";
  stage["BossPlace"] = "Places/BossPlace";
  stage["NarrativeBossPlace"] = "Places/NarrativeBossPlace";
  stage["EnvVisualType"] = g.layout.env;
  stage["stageEvents"] = Json::array({"Elevators/Start", "Elevators/End", "Elevators/End/Arrow"});
  return stage;
}

// The stage's own enemy list and shell list: every stage has them, so the boss and any enemy
// placed later join this stage's list.
Json StageComponents(const Grid& g, const Json& lists) {
  return Json::array({StageComponent(g, lists), {{"type", "EnemyControll"}}, {{"type", "ShellController"}}});
}

}  // namespace

Json BuildTemplate(const Layout& L) {
  const Grid g(L);
  Json lists = EmptyLists();
  Json geometry = Json::array();
  AddSolidBoxes(g, geometry, lists);
  AddBackWall(g, geometry, lists);
  AddWindows(g, geometry, lists);
  const Json elevators = Elevators(g, lists);

  Json children = Json::array({
      {{"name", "Geometry"}, {"children", geometry}},
      {{"name", "Borders"}, {"children", Borders(g)}},
      {{"name", "Elevators"}, {"children", elevators}},
      {{"name", "Places"}, {"children", Places(g, elevators)}},
      {{"name", "Background"}, {"children", Skyline(g)}},
  });
  if (Json p = RoomProps(g); !p.empty()) children.push_back({{"name", "Props"}, {"children", p}});
  if (Json b = Breakables(g); !b.empty()) children.push_back({{"name", "Breakables"}, {"children", b}});
  if (Json e = Enemies(g, elevators[0]["position"][0].get<float>()); !e.empty())
    children.push_back({{"name", "Enemies"}, {"children", e}});
  if (Json c = Chests(g); !c.empty()) children.push_back({{"name", "Chests"}, {"children", c}});
  if (Json p = Pickups(g); !p.empty()) children.push_back({{"name", "Pickups"}, {"children", p}});
  if (Json r = Routes(g); !r.empty()) children.push_back({{"name", "Routes"}, {"children", r}});
  if (L.HasTutorial()) children.push_back(Tutorial(g));
  if (L.starBlink) children.push_back({{"name", "StarBlink"}, {"position", Vec(0, g.Y(g.H - 2.0f), g.BackZ() - 0.6f)}});
  Json root = {{"name", L.name}, {"components", StageComponents(g, lists)}, {"children", children}};
  return Json{{"//", "made by tools/stagegen from layouts/" + L.name + ".stage: edit the layout, not this file"},
              {"objects", Json::array({root})}};
}

}  // namespace stagegen
