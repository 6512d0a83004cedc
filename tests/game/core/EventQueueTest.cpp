/*
 * Pins the order in which GameEventHandler calls the events it holds, and checks what becomes of a
 * second GameHandler in a scene. The queue tests list Probe events that append their name and the
 * step called to one shared log, so an expected vector is the exact call order. Clearing the log
 * drops calls that belong to the setup or were already checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "core/EventGame.h"
#include "platform/log/Log.h"

namespace kf {
namespace {

struct Probe : EventGame {
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> onUpdate;
  bool listedAtStart = false;
  GameEventHandler* queue = nullptr;
  Probe(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void StartEvent() override {
    log->push_back(name + ".start");
    // Looks for itself in the queue while StartEvent runs, so the flag turns true only if AddEvent
    // lists the event before starting it.
    if (queue)
      for (auto& e : queue->events()) listedAtStart |= e.get() == this;
  }
  void Update() override {
    log->push_back(name + ".update");
    if (onUpdate) {
      // Copied and cleared before the call, so the hook fires once: in the second pass c does not
      // queue d again.
      auto f = onUpdate;
      onUpdate = nullptr;
      f();
    }
  }
  void End() override { log->push_back(name + ".end"); }
};

TEST(EventQueueTest, AddStartsTheEventAlreadyListed) {
  std::vector<std::string> log;
  GameEventHandler q;
  auto a = std::make_shared<Probe>("a", &log);
  a->queue = &q;
  q.AddEvent(a);
  EXPECT_TRUE(a->listedAtStart);
  EXPECT_EQ(log, (std::vector<std::string>{"a.start"}));
}

TEST(EventQueueTest, UpdatePassSeesAddedEventsAndSkipsOneAfterARemoval) {
  std::vector<std::string> log;
  GameEventHandler q;
  auto a = std::make_shared<Probe>("a", &log), b = std::make_shared<Probe>("b", &log),
       c = std::make_shared<Probe>("c", &log), d = std::make_shared<Probe>("d", &log);
  q.AddEvent(a);
  q.AddEvent(b);
  q.AddEvent(c);
  // a removes itself: b shifts into a's slot and is passed over this frame.
  a->onUpdate = [&] { q.RemoveEvent(*a); };
  // c queues d, which is updated in the same pass.
  c->onUpdate = [&] { q.AddEvent(d); };
  log.clear();
  q.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "c.update", "d.start", "d.update"}));
  log.clear();
  q.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"b.update", "c.update", "d.update"}));
  q.RemoveEvent(*a);  // not listed: nothing happens
  EXPECT_EQ(q.events().size(), 3u);
}

TEST(EventQueueTest, CallEndEventWithoutCallbacksDoesNothing) {
  std::vector<std::string> log;
  GameEventHandler q;
  auto a = std::make_shared<Probe>("a", &log);
  q.AddEvent(a);
  log.clear();
  a->CallEndEvent();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(q.events().size(), 1u);
  // With the queue's RemoveEvent attached it ends and leaves the queue, even as its last owner.
  a->EndEvent.Add(&q, static_cast<void (GameEventHandler::*)(EventGame&)>(&GameEventHandler::RemoveEvent));
  // The temporary from lock() owns the event until its statement ends; after that nothing does,
  // which expired() confirms.
  std::weak_ptr<Probe> weak = a;
  a.reset();
  weak.lock()->CallEndEvent();
  EXPECT_EQ(log, (std::vector<std::string>{"a.end"}));
  EXPECT_TRUE(q.events().empty());
  EXPECT_TRUE(weak.expired());
}

using HandlerTest = test::FlowTest;

TEST_F(HandlerTest, ASecondGameHandlerDestroysItsOwnObject) {
  BuildLevel();
  GameObject* second = Create("Second");
  second->AddComponent<GameHandler>();
  Step();
  EXPECT_EQ(GameHandler::Singleton, handler);
  bool secondAlive = false;
  // Compares addresses only, since second may already point at a destroyed object.
  for (auto& o : scene().objects()) secondAlive |= o.get() == second;
  EXPECT_FALSE(secondAlive);
}

}  // namespace
}  // namespace kf
