#pragma once
// Queued game events: StartEvent runs when the event is queued, Update every
// frame while it is queued, End on request. The queue (GameEventHandler)
// shares ownership: an event stays alive while it is listed or referenced.
#include <memory>
#include <vector>

#include "platform/events/Event.h"

namespace kf {

class EventGame : public std::enable_shared_from_this<EventGame> {
 public:
  using EventDelet = Event<EventGame&>;
  virtual ~EventGame() = default;

  EventDelet EndEvent;

  virtual void StartEvent() = 0;
  virtual void Update() = 0;
  virtual void End() = 0;

  // With at least one EndEvent callback: raises EndEvent with this event, then
  // calls End. With none it does nothing at all (End is not called either).
  void CallEndEvent();
};

class GameEventHandler {
 public:
  // Lists the event, then runs its StartEvent (synchronously, already listed).
  void AddEvent(std::shared_ptr<EventGame> eventGame);
  // Every listed event once, in list order, re-reading the count before each
  // step: an event added during the pass is updated in it; removing one during
  // the pass shifts the later ones down, so one of them waits a frame.
  void Update();
  // Removes the first occurrence; nothing when it is not listed. Does not call End.
  void RemoveEvent(EventGame& eventGame);
  void RemoveEvent(const std::shared_ptr<EventGame>& eventGame) {
    if (eventGame) RemoveEvent(*eventGame);
  }

  const std::vector<std::shared_ptr<EventGame>>& events() const { return eventGames; }

 private:
  std::vector<std::shared_ptr<EventGame>> eventGames;
};

}  // namespace kf
