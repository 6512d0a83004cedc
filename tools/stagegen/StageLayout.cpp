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
    return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
  }
  return "'" + std::string(1, c) + "'";
}

bool GridChar(char c) {
  return Solid(c) || c == '.' || c == 'S' || c == 'E' || c == 'B' || c == 'N' || c == 'W';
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

// The header: "key: value" lines up to "--". Returns false with the error set.
bool ParseHeaderLine(const std::string& t, int n, const std::string& where, std::map<std::string, int>& seen,
                     Layout& out, std::string& error) {
  auto colon = t.find(':');
  if (colon == std::string::npos) return error = At(where, n, "expected \"key: value\" or \"--\""), false;
  const std::string key = Trim(t.substr(0, colon)), value = Trim(t.substr(colon + 1));
  if (key != "name" && key != "env" && key != "depth" && key != "starblink")
    return error = At(where, n, "unknown key \"" + key + "\" (name, env, depth or starblink)"), false;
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
bool CheckGrid(const std::vector<GridLine>& grid, int gridStart, const std::string& where, std::string& error) {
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
      if (!GridChar(c))
        return error = At(where, row.line,
                          "unknown grid character " + Shown(c) + " in column " + std::to_string(i + 1)),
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
  if (!CheckGrid(grid, gridStart, where, error)) return false;
  for (GridLine& row : grid) out.rows.push_back(std::move(row.text));
  return true;
}

Json BuildTemplate(const Layout& L) {
  const int H = static_cast<int>(L.rows.size());
  const int W = static_cast<int>(L.rows.front().size());
  auto at = [&](int c, int r) { return L.rows[static_cast<std::size_t>(H - 1 - r)][static_cast<std::size_t>(c)]; };
  // Cell (c, r) spans x in [c - W/2, c + 1 - W/2] and y in [r - 1, r]: the top of the bottom row is y = 0.
  auto cx = [&](float c) { return c - W / 2.0f; };
  auto cy = [&](float r) { return r - 1.0f; };
  const std::string E = L.env;

  // Greedy rectangles: extend right over the same character, then up while the whole span matches.
  std::vector<std::vector<bool>> used(static_cast<std::size_t>(W), std::vector<bool>(static_cast<std::size_t>(H)));
  std::vector<Rect> rects;
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const char ch = at(c, r);
      if (!Solid(ch) || used[c][r]) continue;
      int c1 = c;
      while (c1 + 1 < W && at(c1 + 1, r) == ch && !used[c1 + 1][r]) ++c1;
      int r1 = r;
      for (;;) {
        if (r1 + 1 >= H) break;
        bool ok = true;
        for (int k = c; k <= c1; ++k) ok = ok && at(k, r1 + 1) == ch && !used[k][r1 + 1];
        if (!ok) break;
        ++r1;
      }
      for (int k = c; k <= c1; ++k)
        for (int q = r; q <= r1; ++q) used[k][q] = true;
      rects.push_back({c, r, c1, r1, ch});
    }

  Json stage = Json::object();
  stage["type"] = "Stage";
  stage["widthStage"] = L.depth;
  stage["hegihtStage"] = Json::array({0, H - 2});
  stage["startElevator"] = "Elevators/Start";
  stage["endElevator"] = "Elevators/End";
  Json lists = Json::object();
  for (const char* k : {"Wallstripes", "Walls", "Floor", "ElevatorDoors", "ElevatorFrames", "Balks", "Windows"})
    lists[k] = Json::array();

  auto box = [&](const std::string& name, const std::string& layer, Json pos, Json size, const std::string& mat,
                 bool collider, int slots = 1) {
    Json o = Json::object();
    o["name"] = name;
    o["layer"] = layer;
    o["position"] = std::move(pos);
    o["scale"] = size;
    Json comps = Json::array();
    Json mr = {{"type", "MeshRenderer"}, {"mesh", "Box"}};
    Json mats = Json::array();
    for (int i = 0; i < slots; ++i) mats.push_back(i == 0 ? mat : E + "Window");
    mr["materials"] = mats;
    comps.push_back(mr);
    if (collider) comps.push_back({{"type", "BoxCollider"}});
    o["components"] = comps;
    return o;
  };

  Json geometry = Json::array();
  std::map<std::string, int> count;
  for (auto& rc : rects) {
    const bool floorLike = rc.ch == '=' || rc.r0 == 0;
    const bool ceiling = rc.ch == '#' && rc.r1 == H - 1 && rc.r0 == H - 1;
    std::string kind = rc.ch == '|' ? "Balk" : ceiling ? "Ceiling" : floorLike ? (rc.ch == '=' ? "Platform" : "Floor") : "Wall";
    const std::string name = kind + "_" + std::to_string(count[kind]++);
    const float x = cx((rc.c0 + rc.c1 + 1) / 2.0f), y = cy((rc.r0 + rc.r1 + 1) / 2.0f);
    const float sx = static_cast<float>(rc.c1 - rc.c0 + 1), sy = static_cast<float>(rc.r1 - rc.r0 + 1);
    const std::string list = kind == "Balk" || kind == "Ceiling" ? "Balks" : kind == "Wall" ? "Walls" : "Floor";
    const std::string mat = E + (list == "Balks" ? "Balks" : list == "Walls" ? "Walls" : "Floor");
    geometry.push_back(box(name, "Map", Vec(x, y, 0), Vec(sx, sy, L.depth), mat, true));
    lists[list].push_back("Geometry/" + name);
  }
  // The back wall behind the play plane, its stripe at floor level, and the windows in it.
  const float back = L.depth / 2 + 0.25f;
  geometry.push_back(box("BackWall", "Map", Vec(0, cy(H / 2.0f), back), Vec(W, H, 0.5f), E + "Walls", false));
  lists["Walls"].push_back("Geometry/BackWall");
  geometry.push_back(box("WallStripe", "Map", Vec(0, 0.6f, back - 0.3f), Vec(W - 2, 0.4f, 0.1f), E + "Wallstripes", false));
  lists["Wallstripes"].push_back("Geometry/WallStripe");
  int windows = 0;
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c)
      if (at(c, r) == 'W') {
        const std::string name = "Window_" + std::to_string(windows++);
        geometry.push_back(
            box(name, "Map", Vec(cx(c + 0.5f), cy(r + 0.5f), back - 0.3f), Vec(1.6f, 1.6f, 0.1f), E + "ElevatorFrames", false, 2));
        lists["Windows"].push_back("Geometry/" + name);
      }

  // Places: elevators stand on the floor of their cell, bosses likewise.
  Json places = Json::array(), elevators = Json::array();
  auto place = [&](char ch, const char* name, Json& into) {
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c)
        if (at(c, r) == ch) {
          int floorRow = r;
          while (floorRow > 0 && !Solid(at(c, floorRow - 1))) --floorRow;
          Json o = {{"name", name}, {"position", Vec(cx(c + 0.5f), cy(static_cast<float>(floorRow)), 0)}};
          into.push_back(o);
          return o["position"];
        }
    return Json();
  };
  // The elevators are the templates of assets/templates/elevators ("StartElevator",
  // "EndElevator"), given this stage's world positions: where the hero walks out
  // to, the end's entry zone and the arrow's target.
  // The hero walks out 2.5 units into the stage and is taken in from just before the end car.
  for (auto [ch, n] : {std::pair{'S', "Start"}, {'E', "End"}}) {
    Json pos = place(ch, n, elevators);
    const float x = pos[0].get<float>(), y = pos[1].get<float>();
    Json& e = elevators.back();
    const bool start = ch == 'S';
    e["template"] = start ? "StartElevator" : "EndElevator";
    if (start)
      e["set"] = {{"StartElevator", {{"moveToPos", Vec(x + 2.5f, y + 0.95f, 0)}}}};
    else
      e["set"] = {{"EndElevator", {{"zoneZ", Json::array({Num(x - 2.6f), Num(x + 2.0f)})}, {"posZoneY", Num(y + 0.95f)}}},
                  {"Arrow:StageArrowToElevator", {{"localPositionElevator", Vec(x, y + 0.95f, 0)}}}};
    lists["ElevatorFrames"].push_back(std::string("Elevators/") + n + "/Frame");
    lists["ElevatorDoors"].push_back(std::string("Elevators/") + n + "/Door/Left");
    lists["ElevatorDoors"].push_back(std::string("Elevators/") + n + "/Door/Right");
  }
  bool boss = !place('B', "BossPlace", places).is_null();
  bool narrative = !place('N', "NarrativeBossPlace", places).is_null();
  if (!boss) places.push_back({{"name", "BossPlace"}, {"position", Vec(cx(W * 0.6f), 0, 0)}});
  if (!narrative) places.push_back({{"name", "NarrativeBossPlace"}, {"position", elevators[1]["position"]}});

  // Borders: trigger volumes just outside the walls, floor and ceiling.
  auto border = [&](const char* name, Json pos, Json size) {
    return Json{{"name", name},
                {"layer", "Border"},
                {"position", std::move(pos)},
                {"scale", std::move(size)},
                {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}})}};
  };
  Json borders = Json::array({border("Left", Vec(cx(-1.0f), cy(H / 2.0f), 0), Vec(2, H + 4, L.depth)),
                              border("Right", Vec(cx(W + 1.0f), cy(H / 2.0f), 0), Vec(2, H + 4, L.depth)),
                              border("Bottom", Vec(0, cy(-1.0f), 0), Vec(W + 4, 2, L.depth)),
                              border("Top", Vec(0, cy(H + 1.0f), 0), Vec(W + 4, 2, L.depth))});

  // The background: a skyline seen through the back wall's windows, seeded by the name.
  unsigned seed = 2166136261u;
  for (char ch : L.name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0f;
  };
  Json skyline = Json::array();
  for (int i = 0; i < 8; ++i) {
    const float h = 8 + 18 * next(), w = 4 + 5 * next();
    skyline.push_back(box("Building_" + std::to_string(i), "Default", Vec(cx(W * (i + 0.5f) / 8.0f), h / 2 - 6, 30 + 10 * next()),
                          Vec(w, h, 4), E + "Background", false));
  }
  skyline.push_back({{"name", "SmokeWhiteSoft"}, {"position", Vec(0, 2, 24)}, {"scale", Vec(W * 1.5f, 3, 0.1f)},
                     {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"},
                                                  {"materials", Json::array({"StageSmoke"})}}})}});

  for (auto& [k, v] : lists.items()) stage[k] = v;
  stage["Background"] = "Background";
  stage["BossPlace"] = "Places/BossPlace";
  stage["NarrativeBossPlace"] = "Places/NarrativeBossPlace";
  stage["EnvVisualType"] = E;
  stage["stageEvents"] = Json::array({"Elevators/Start", "Elevators/End", "Elevators/End/Arrow"});

  Json children = Json::array({
      {{"name", "Geometry"}, {"children", geometry}},
      {{"name", "Borders"}, {"children", borders}},
      {{"name", "Elevators"}, {"children", elevators}},
      {{"name", "Places"}, {"children", places}},
      {{"name", "Background"}, {"children", skyline}},
  });
  if (L.starBlink) children.push_back({{"name", "StarBlink"}, {"position", Vec(0, cy(H - 2.0f), back - 0.6f)}});
  Json root = {{"name", L.name}, {"components", Json::array({stage})}, {"children", children}};
  return Json{{"//", "made by tools/stagegen from layouts/" + L.name + ".stage: edit the layout, not this file"},
              {"objects", Json::array({root})}};
}

}  // namespace stagegen
