/*
 * Paints the key slots from the profile's key count. Awake and Start both try to subscribe, Start
 * paints the first state, and later changes arrive through the profile's event, to be shown at
 * once or after a real-time wait.
 */
#include "ui/KeysUI.h"

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "ui/KeyUI.h"

namespace kf {

KF_REGISTER_COMPONENT(KeysUI);

void KeysUI::Describe(FieldVisitor& f) {
  f("keysUI", keysUI);
  f("updateStateDelay", updateStateDelay);
}

void KeysUI::Awake() {
  run_ = Services().Ref<ILevelRun>();
  Subscribe();
}

void KeysUI::Start() {
  // The run may wake after the slots; by now it is there.
  Subscribe();
  if (profile_) UpdateState(profile_->KeysCount());
}

void KeysUI::Subscribe() {
  // A held profile means the callback is already registered, so the second call, from Start, does
  // not add it twice.
  if (profile_) return;
  ILevelRun* run = run_.get();
  if (!run || !run->Profile()) return;
  profile_ = run->Profile();
  token_ = profile_->OnKeysCountChanged.Add([this](int now, int before) { OnKeysCountChanged(now, before); });
}

void KeysUI::OnDestroy() {
  // The profile belongs to the run: only while the run is still there.
  if (ILevelRun* run = run_.get(); run && profile_ && run->Profile() == profile_) profile_->OnKeysCountChanged.Remove(token_);
  profile_ = nullptr;
}

void KeysUI::UpdateState(int keysCount) {
  for (int i = 0; i < static_cast<int>(keysUI.size()); ++i)
    if (KeyUI* slot = keysUI[static_cast<std::size_t>(i)].get()) {
      // With a count of 2 and three slots, slots 0 and 1 fill and slot 2 empties; a count above
      // the number of slots simply fills them all.
      if (i < keysCount) slot->SetKey();
      else slot->SetNoKey();
    }
}

void KeysUI::OnKeysCountChanged(int keysCount, int) {
  if (gameObject().activeInHierarchy() && updateStateDelay > 0) StartRoutine(UpdateStateLater(keysCount));
  else UpdateState(keysCount);
}

Routine KeysUI::UpdateStateLater(int keysCount) {
  co_await WaitRealtime{updateStateDelay};
  UpdateState(keysCount);
}

}  // namespace kf
