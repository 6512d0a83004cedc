#include "StageLayout.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

bool ParseLayout(const std::string& text, const std::string& where, Layout& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool grid = false;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!grid) {
      const std::string t = Trim(line);
      if (t.empty() || t[0] == ';') continue;
      if (t == "--") {
        grid = true;
        continue;
      }
      auto colon = t.find(':');
      if (colon == std::string::npos) {
        error = where + ":" + std::to_string(n) + ": expected \"key: value\" or \"--\"";
        return false;
      }
      const std::string key = Trim(t.substr(0, colon)), value = Trim(t.substr(colon + 1));
      if (key == "name") out.name = value;
      else if (key == "env") out.env = value;
      else if (key == "depth") out.depth = std::stof(value);
      else if (key == "starblink") out.starBlink = value == "yes";
      else {
        error = where + ":" + std::to_string(n) + ": unknown key \"" + key + "\"";
        return false;
      }
      continue;
    }
    if (Trim(line).empty()) continue;
    out.rows.push_back(line);
  }
  if (out.name.empty()) return error = where + ": no \"name:\" line", false;
  if (out.env != "City" && out.env != "Industrial" && out.env != "Japan")
    return error = where + ": env is City, Industrial or Japan", false;
  if (out.rows.size() < 3) return error = where + ": the grid needs at least 3 rows", false;
  const std::size_t w = out.rows.front().size();
  for (std::size_t i = 0; i < out.rows.size(); ++i)
    if (out.rows[i].size() != w)
      return error = where + ": grid row " + std::to_string(i + 1) + " is " + std::to_string(out.rows[i].size()) +
                     " wide, the first is " + std::to_string(w),
             false;
  int starts = 0, ends = 0;
  for (auto& r : out.rows)
    for (char c : r) {
      if (c == 'S') ++starts;
      if (c == 'E') ++ends;
      if (!Solid(c) && c != '.' && c != 'S' && c != 'E' && c != 'B' && c != 'N' && c != 'W')
        return error = where + ": unknown grid character '" + std::string(1, c) + "'", false;
    }
  if (starts != 1 || ends != 1) return error = where + ": the grid needs exactly one S and one E", false;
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
