/*
 * Keeps a text equal to the profile's soft coins by listening for changes and by reading the total
 * afresh on enable and start. The profile is reached through the level run on each use and may be
 * null, in which case the text is left as it is.
 */
#include "ui/CoinsUI.h"

#include <string>

#include "core/ILevelRun.h"
#include "economy/PlayerProfile.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/scene/EngineModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(CoinsUI);

void CoinsUI::Describe(FieldVisitor& f) { f("coinsText", coinsText); }

void CoinsUI::Awake() {
  run_ = Services().Ref<ILevelRun>();
  _button = Ref<Button>(gameObject().GetComponent<Button>());
  const auto* options = Services().FindService<EngineOptions>();
  if (Button* b = _button.get(); b && options && options->dev)
    b->onClick.Add([self = Ref<CoinsUI>(this)] {
      // The handler holds a Ref and tests it, so a tap after the counter is destroyed does
      // nothing.
      if (self) self->OnClickMoney();
    });
  // The counter first wakes when the first coins arrive: the next change may come in the same frame.
  Subscribe();
}

PlayerProfile* CoinsUI::Profile() const {
  const ILevelRun* run = run_.get();
  return run ? run->Profile() : nullptr;
}

void CoinsUI::OnEnable() {
  if (PlayerProfile* p = Profile()) SetCoinsCountText(p->SoftCoins());
}

void CoinsUI::Start() {
  // A second chance for when Awake found no profile; if it did find one, subscribed_ makes this
  // call do nothing.
  Subscribe();
  if (PlayerProfile* p = Profile()) SetCoinsCountText(p->SoftCoins());
}

void CoinsUI::Subscribe() {
  PlayerProfile* p = Profile();
  if (!p || subscribed_) return;
  subscribed_ = p;
  token_ = p->OnSoftCoinsChanged.Add([this](int now, int before) { OnSoftCoinsChanged(now, before); });
}

void CoinsUI::OnDestroy() {
  // The stored pointer is only compared, never dereferenced, so the token is handed back only to
  // the profile that issued it.
  if (PlayerProfile* p = Profile(); p && p == subscribed_) p->OnSoftCoinsChanged.Remove(token_);
  subscribed_ = nullptr;
}

void CoinsUI::SetCoinsCountText(int count) {
  if (Text* t = coinsText.get()) t->SetText(std::to_string(count));
}

void CoinsUI::OnSoftCoinsChanged(int currCoins, int) { SetCoinsCountText(currCoins); }

void CoinsUI::OnClickMoney() {
  if (PlayerProfile* p = Profile()) p->SetSoftCoins(p->SoftCoins() + DeveloperCoins);
}

}  // namespace kf
