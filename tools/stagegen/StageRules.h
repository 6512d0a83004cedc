#pragma once
// What a floor must leave the hero to play from a standstill. A layout can be
// well formed (stagegen makes a template of it) and still be unfair to play;
// the asset validator checks these rules on every layout (see assets/README.md).
//
// - Headroom: the hero is 1.8 units tall and launches from where he stands, so
//   under every ledge (a block other than the ceiling) there are at least
//   MinHeadroomRows rows of air above the floor, platform or wall top below it.
//   Two rows leave 0.2 units over his head: every upward drag bonks.
// - An open start: nothing solid or breakable from the start elevator's car
//   to OpenStartAhead units past where the hero steps out, in the
//   OpenStartRows rows above the floor he stands on. A ledge right ahead turns
//   every up-and-right drag into a bonk; a pillar he stands against turns it
//   into a straight-up hop (the aim never points into a wall he touches).
#include <string>
#include <vector>

#include "StageLayout.h"

namespace stagegen {

constexpr int MinHeadroomRows = 3;
constexpr int OpenStartRows = 5;
constexpr int OpenStartAhead = 4;

// One message "where:line: what is wrong" per broken rule and place; empty when the floor is fair.
std::vector<std::string> CheckPlayRules(const Layout& layout, const std::string& where);

}  // namespace stagegen
