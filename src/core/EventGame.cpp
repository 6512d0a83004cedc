#include "core/EventGame.h"

#include <algorithm>

namespace kf {

void EventGame::CallEndEvent() {
  if (EndEvent.Empty()) return;
  // The callbacks may drop the last owner (the queue); keep this alive through End.
  std::shared_ptr<EventGame> self;
  try {
    self = shared_from_this();
  } catch (const std::bad_weak_ptr&) {
  }
  EndEvent.Invoke(*this);
  End();
}

void GameEventHandler::AddEvent(std::shared_ptr<EventGame> eventGame) {
  if (!eventGame) return;
  eventGames.push_back(eventGame);
  eventGame->StartEvent();
}

void GameEventHandler::Update() {
  for (std::size_t i = 0; i < eventGames.size(); ++i) {
    std::shared_ptr<EventGame> e = eventGames[i];  // alive while its Update runs
    e->Update();
  }
}

void GameEventHandler::RemoveEvent(EventGame& eventGame) {
  auto it = std::find_if(eventGames.begin(), eventGames.end(),
                         [&](const std::shared_ptr<EventGame>& e) { return e.get() == &eventGame; });
  if (it != eventGames.end()) eventGames.erase(it);
}

}  // namespace kf
