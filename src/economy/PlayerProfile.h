#pragma once
// Keys (at most 3) and soft coins. Holds no state of its own: every read goes
// to Prefs and every change is written and flushed at once, then announced
// with (new value, previous value). Any number of instances agree on the values.
#include "platform/events/Event.h"

namespace kf {

class PlayerProfile {
 public:
  static constexpr const char* KeysCountKey = "KeysCount";
  static constexpr const char* SoftCoinsKey = "SoftCoins";
  static constexpr const char* FirstSoftCoinsDepositKey = "FSCD";
  static constexpr int MaxKeys = 3;

  Event<int, int> OnKeysCountChanged;
  Event<int, int> OnSoftCoinsChanged;

  int KeysCount() const;
  // A value above 3 is dropped (no write, no event): a fourth key is lost.
  void SetKeysCount(int value);
  int SoftCoins() const;
  void SetSoftCoins(int value);
  bool WasFirstSoftCoinsDeposit() const;
  void SetWasFirstSoftCoinsDeposit(bool value);
};

}  // namespace kf
