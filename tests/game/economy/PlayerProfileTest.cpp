/*
 * Runs a PlayerProfile against the test engine's Prefs and checks the keys, the soft coins and the
 * first-deposit flag. Handlers log each change as a (now, before) pair, and whole lists are
 * compared, so a missing, extra or reordered event fails. The expected values need a store that
 * starts without any of these entries.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "economy/PlayerProfile.h"
#include "platform/storage/Prefs.h"

namespace kf {
namespace {

using PlayerProfileTest = test::EngineTest;

TEST_F(PlayerProfileTest, FirstLaunchHasNothing) {
  PlayerProfile p;
  EXPECT_EQ(p.KeysCount(), 0);
  EXPECT_EQ(p.SoftCoins(), 0);
  EXPECT_FALSE(p.WasFirstSoftCoinsDeposit());
}

TEST_F(PlayerProfileTest, KeysStopAtThreeAndUnchangedValuesRaiseNothing) {
  PlayerProfile p;
  std::vector<std::pair<int, int>> events;
  p.OnKeysCountChanged.Add([&](int now, int before) { events.push_back({now, before}); });
  p.SetKeysCount(2);
  p.SetKeysCount(3);
  p.SetKeysCount(4);  // a fourth key is lost
  p.SetKeysCount(3);
  EXPECT_EQ(p.KeysCount(), 3);
  // Four sets give two events: 4 is cut to 3, which equals the stored count, and the last 3
  // changes nothing either.
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 0}, {3, 2}}));
  EXPECT_FALSE(prefs->dirty());  // every change was flushed
  PlayerProfile other;           // instances agree: the values live in Prefs
  EXPECT_EQ(other.KeysCount(), 3);
}

TEST_F(PlayerProfileTest, FirstDepositIsMarkedBeforeTheBalanceChanges) {
  PlayerProfile p;
  std::vector<std::pair<int, int>> events;
  bool flagSeenInEvent = false;
  p.OnSoftCoinsChanged.Add([&](int now, int before) {
    events.push_back({now, before});
    flagSeenInEvent = p.WasFirstSoftCoinsDeposit();
  });
  // A negative balance is stored and announced as it is, but it does not count as a deposit.
  p.SetSoftCoins(-5);
  EXPECT_FALSE(p.WasFirstSoftCoinsDeposit());
  p.SetSoftCoins(0);
  p.SetSoftCoins(120);
  EXPECT_TRUE(flagSeenInEvent);
  EXPECT_EQ(Prefs::GetString("FSCD"), "True");
  p.SetSoftCoins(120);  // same value: no write, no event
  p.SetSoftCoins(0);
  EXPECT_TRUE(p.WasFirstSoftCoinsDeposit());  // one-way
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{-5, 0}, {0, -5}, {120, 0}, {0, 120}}));
}

TEST_F(PlayerProfileTest, DepositFlagReadsAnyLetterCase) {
  PlayerProfile p;
  for (auto [text, value] : {std::pair{"true", true}, {"TRUE", true}, {"False", false}, {"false", false}}) {
    // Writing past the profile makes the same instance read the store again on each call.
    Prefs::SetString("FSCD", text);
    EXPECT_EQ(p.WasFirstSoftCoinsDeposit(), value) << text;
  }
}

}  // namespace
}  // namespace kf
