/*
 * Maps layer numbers 0 to 31 to names and back, and builds bit masks from names. All calls share
 * one table, which is filled with the defaults on first use and can then be changed by SetName.
 */
#include "platform/scene/Layers.h"

#include <array>

#include "platform/log/Log.h"

namespace kf {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    a[6] = "Player";
    a[7] = "PlayerRagdoll";
    a[8] = "Enemy";
    a[9] = "EnemyRagdoll";
    a[10] = "EnemyDeadParts";
    a[11] = "Map";
    a[12] = "Border";
    a[13] = "Breakable";
    a[14] = "Chest";
    a[15] = "Pickup";
    a[16] = "Shell";
    a[17] = "Trigger";
    return a;
  }();
  return n;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  auto& n = Names();
  // When two layers share a name, the lower number wins.
  for (int i = 0; i < 32; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[layer];
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}

int Layers::GetMask(std::initializer_list<const char*> names) {
  int mask = 0;
  for (const char* n : names) {
    // Layer n becomes bit n: Player (6) and Enemy (8) give 64 + 256 = 320.
    const int l = NameToLayer(n);
    if (l < 0) Log::Error("unknown layer \"", n, "\" in a layer mask");
    else mask |= 1 << l;
  }
  return mask;
}

}  // namespace kf
