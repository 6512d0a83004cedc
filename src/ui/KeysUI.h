#pragma once
// The key slots: slot i shows a key while the profile holds more than i keys.
// With updateStateDelay above 0 a change shows that many seconds of real time
// later (after the key's burst), unless the slots are hidden: then at once.
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class ILevelRun;
class KeyUI;
class PlayerProfile;

class KeysUI final : public Component {
 public:
  std::vector<Ref<KeyUI>> keysUI;
  float updateStateDelay = 0;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateState(int keysCount);
  void OnKeysCountChanged(int keysCount, int prevKeyCount);

 private:
  void Subscribe();
  Routine UpdateStateLater(int keysCount);

  ServiceRef<ILevelRun> run_;
  PlayerProfile* profile_ = nullptr;
  EventToken token_ = 0;
};

}  // namespace kf
