#include <gtest/gtest.h>

#include "platform/events/Event.h"

namespace kf {
namespace {

struct Listener {
  int hits = 0;
  void On(int v) { hits += v; }
  void Other(int) { hits += 100; }
};

TEST(EventTest, RemoveThenAddNeverDoubles) {
  Event<int> e;
  Listener l;
  for (int i = 0; i < 3; ++i) {
    e.Remove(&l, &Listener::On);
    e.Add(&l, &Listener::On);
  }
  e.Invoke(1);
  EXPECT_EQ(l.hits, 1);
  e.Remove(&l, &Listener::Other);  // a different method of the same receiver stays
  e.Invoke(1);
  EXPECT_EQ(l.hits, 2);
}

TEST(EventTest, LambdasGoByToken) {
  Event<> e;
  int n = 0;
  auto t = e.Add([&] { ++n; });
  e.Add([&] { n += 10; });
  e.Invoke();
  e.Remove(t);
  e.Invoke();
  EXPECT_EQ(n, 21);
}

TEST(EventTest, ChangingHandlersWhileRaisingIsSafe) {
  Event<> e;
  std::vector<int> order;
  EventToken second = 0;
  e.Add([&] {
    order.push_back(1);
    e.Remove(second);                        // not called in this raise
    e.Add([&] { order.push_back(3); });      // called from the next raise on
  });
  second = e.Add([&] { order.push_back(2); });
  e.Invoke();
  EXPECT_EQ(order, (std::vector<int>{1}));
  order.clear();
  e.Invoke();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace kf
