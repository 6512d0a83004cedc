/*
 * Reads and writes the player's keys, soft coins and first-deposit flag directly in Prefs. A
 * setter compares with the stored value, saves, and only then raises its event, so a listener that
 * reads the profile back gets the new number.
 */
#include "economy/PlayerProfile.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/storage/Prefs.h"

namespace kf {

int PlayerProfile::KeysCount() const { return Prefs::GetInt(KeysCountKey, 0); }

void PlayerProfile::SetKeysCount(int value) {
  const int previous = KeysCount();
  // Setting the same count again also stops here, so listeners hear of real changes only.
  if (value > MaxKeys || value == previous) return;
  Prefs::SetInt(KeysCountKey, value);
  Prefs::Save();
  OnKeysCountChanged.Invoke(value, previous);
}

int PlayerProfile::SoftCoins() const { return Prefs::GetInt(SoftCoinsKey, 0); }

void PlayerProfile::SetSoftCoins(int value) {
  const int previous = SoftCoins();
  if (value == previous) return;
  // Written before the balance, so a listener of the change already sees it.
  if (value >= 1 && !WasFirstSoftCoinsDeposit()) SetWasFirstSoftCoinsDeposit(true);
  Prefs::SetInt(SoftCoinsKey, value);
  Prefs::Save();
  OnSoftCoinsChanged.Invoke(value, previous);
}

// Case is ignored, so "True" and "TRUE" both count; a missing key or other text reads as false.
bool PlayerProfile::WasFirstSoftCoinsDeposit() const {
  std::string s = Prefs::GetString(FirstSoftCoinsDepositKey, "False");
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s == "true";
}

void PlayerProfile::SetWasFirstSoftCoinsDeposit(bool value) {
  Prefs::SetString(FirstSoftCoinsDepositKey, value ? "True" : "False");
  Prefs::Save();
}

}  // namespace kf
