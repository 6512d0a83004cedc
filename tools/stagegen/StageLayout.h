#pragma once
// A stage layout: a character grid, one character a cell of 1 x 1 units,
// the bottom row at floor level, with a few header lines. See assets/README.md.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace stagegen {

// An enemy mark declared in the header ("enemy r: Soldier Rifle"): the grid character
// stands for one enemy of that kind carrying that weapon.
struct EnemyMark {
  std::string kind;    // Soldier
  std::string weapon;  // Rifle, Burst, Bazooka, Laser, Sniper
  int line = 0;        // where it was declared
  // The enemy template the mark places: kind and weapon in one name ("SoldierRifle").
  std::string Template() const { return kind + weapon; }
};

// How far the hero walks out of the start elevator, in units (one unit is one cell).
constexpr float HeroStepOut = 2.5f;

// A pickup mark declared in the header ("pickup 1: HammerPickup"): the digit stands for one
// pickup of that template, floating in its cell.
struct PickupMark {
  std::string pickup;  // HeartPickup, CoinsPickup, CoinsPickupBig, HammerPickup, MedKitPickup, ShieldPickup
  int line = 0;
};

// The pickup templates a pickup mark may name.
const std::vector<std::string>& PickupTemplates();

// The kinds and weapons an enemy mark may name.
const std::vector<std::string>& EnemyKinds();
const std::vector<std::string>& EnemyWeapons();
// The weapons a kind carries (a soldier any gun, the other kinds their own).
const std::vector<std::string>& KindWeapons(const std::string& kind);

// "route n: 1 2 3": the enemy of mark n (a ninja or a flying soldier) leaves its own cell for
// the grid's digits 1, 2, 3 in that order: a ninja's perches (on what is below each digit) or a
// flyer's path (the cells themselves).
struct RouteMark {
  std::vector<char> points;  // grid digits, in order
  int line = 0;
};

// "tutorial T: Chest": a mark of the first-time tutorial, one uppercase letter that is no other
// grid character. The four roles go together, each on one mark: Chest (one cell: a wood chest
// holding a hammer that the drop table leaves alone), Wall (a rectangle of cells: the hammer
// wall that ends the tutorial; it touches no other 'X'), ChestFinger and WallFinger (one cell
// each: where the pointing hands hover).
struct TutorialMark {
  std::string role;  // Chest, Wall, ChestFinger, WallFinger
  int line = 0;
};

// The roles a tutorial mark may name, in the order the header lists them.
const std::vector<std::string>& TutorialRoles();

// A cell of the grid: column from the left, row from the top (as in `rows`).
struct Cell {
  int col = -1, row = -1;
  bool valid() const { return col >= 0; }
};

struct Layout {
  std::string name;            // "Location 3"
  int nameLine = 0;            // the line of "name:", for messages about the name
  std::string env = "City";    // City, Industrial, Japan
  float depth = 6.0f;          // widthStage: the depth along z
  bool starBlink = false;      // adds the "StarBlink" object
  std::map<char, EnemyMark> enemies;  // the enemy marks, by grid character
  std::map<char, PickupMark> pickups;  // the pickup marks, by grid character (a digit)
  std::map<char, RouteMark> routes;   // the routes, by the enemy mark that follows them
  std::map<char, TutorialMark> tutorial;  // the tutorial marks, by grid character
  // Where the tutorial's parts stand once parsed; the grid then holds 'C', 'X' and '.' there.
  Cell tutorialChest, tutorialWall, chestFinger, wallFinger;
  bool HasTutorial() const { return tutorialChest.valid(); }
  std::vector<std::string> rows;  // top row first
  std::vector<int> rowLines;      // the file line of each row, for messages
};

// False with a message "where:line: what is wrong" when the text is not a layout; never throws.
bool ParseLayout(const std::string& text, const std::string& where, Layout& out, std::string& error);
// The stage template, ready to write as JSON.
nlohmann::ordered_json BuildTemplate(const Layout& layout);

}  // namespace stagegen
