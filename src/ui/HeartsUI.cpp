/*
 * Builds the row once in Start, one copy for each heart of the hero's maximum health, and reuses
 * those copies afterwards. A health event is turned into a number of hearts and, while the handler
 * is active, compared with the hearts still whole to break or refill the row and restart the hide
 * timer. SetHeartbreaksVisibility switches the objects and UpdateHeartbreaksVisibility their
 * sprites, so a hidden row still knows how many hearts are whole.
 */
#include "ui/HeartsUI.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "player/IHero.h"
#include "ui/HeartbreakUI.h"

namespace kf {

KF_REGISTER_COMPONENT(HeartsUI);

void HeartsUI::Describe(FieldVisitor& f) {
  f("heartPrefab", heartPrefab);
  f("OnHealthChangedHandlerActive", OnHealthChangedHandlerActive);
  f("HealthPerHeart", HealthPerHeart);
  f("offsetFromHero", offsetFromHero);
}

// Integer division that rounds up: at 25 points a heart, 100 gives 124 / 25 = 4, 26 gives 2 and 1
// gives 1. A HealthPerHeart below 1 counts as 1, which also avoids dividing by zero.
int HeartsUI::HeartsFor(int health) const {
  const int per = std::max(1, HealthPerHeart);
  return health <= 0 ? 0 : (health + per - 1) / per;
}

void HeartsUI::Start() {
  hero_ = Services().Ref<IHero>();
  IHero* hero = hero_.get();
  if (!hero) return;
  const int count = HeartsFor(hero->MaxHealth());
  if (!heartPrefab) Log::Error("HeartsUI: no heart template; the hero's hearts are not shown");
  for (int i = 0; heartPrefab && i < count; ++i)
    if (GameObject* go = Instantiate(*heartPrefab, &transform()))
      if (auto* heart = go->GetComponent<HeartbreakUI>()) heartbreaks_.emplace_back(heart);
  subscribedHero_ = hero;
  healthToken_ = hero->HealthChanged().Add([this](int h) { OnHealthChanged(h); });
  // The objects go off, but the sprites are still set below, so the first health change has a true
  // count to compare with.
  SetHeartbreaksVisibility(false);
  ArrangeHeartbreaks(HeartsFor(hero->Health()));
  UpdateHeartbreaksVisibility(HeartsFor(hero->Health()));
  FollowHero();
}

void HeartsUI::OnDestroy() {
  if (IHero* hero = hero_.get(); hero && hero == subscribedHero_) hero->HealthChanged().Remove(healthToken_);
  subscribedHero_ = nullptr;
}

void HeartsUI::LateUpdate() { FollowHero(); }

void HeartsUI::FollowHero() {
  if (IHero* hero = hero_.get()) transform().SetPosition(hero->Position() + offsetFromHero);
}

void HeartsUI::SetHeartbreaksVisibility(bool visible) {
  for (auto& h : heartbreaks_)
    if (h) h->gameObject().SetActive(visible);
}

// Centres the row on its own origin: 3 hearts stand at -5, 0 and 5, and 2 at -2.5 and 2.5. Hearts
// past the count keep their old places.
void HeartsUI::ArrangeHeartbreaks(int hearts) {
  for (int i = 0; i < hearts && i < static_cast<int>(heartbreaks_.size()); ++i)
    if (HeartbreakUI* h = heartbreaks_[static_cast<std::size_t>(i)].get())
      h->transform().SetLocalPosition({Spacing * static_cast<float>(i) - static_cast<float>(hearts - 1) * Spacing * 0.5f, 0, 0});
}

void HeartsUI::UpdateHeartbreaksVisibility(int hearts) {
  for (int i = 0; i < static_cast<int>(heartbreaks_.size()); ++i)
    if (HeartbreakUI* h = heartbreaks_[static_cast<std::size_t>(i)].get()) h->SetHeartVisibility(i < hearts);
}

void HeartsUI::PlayHeartbreak(int idx) {
  // The index follows the list's present order, which shifts as hearts break, so it doesn't stay
  // with one heart.
  if (idx < 0 || idx >= static_cast<int>(heartbreaks_.size())) return;
  if (HeartbreakUI* h = heartbreaks_[static_cast<std::size_t>(idx)].get()) h->PlayHeartbreak();
}

int HeartsUI::VisibleHeartsCount() const {
  return static_cast<int>(std::count_if(heartbreaks_.begin(), heartbreaks_.end(),
                                        [](const Ref<HeartbreakUI>& h) { return h && h->IsVisible(); }));
}

void HeartsUI::OnHealthChanged(int health) {
  const int hearts = HeartsFor(health);
  // With the handler off, the row is updated but not brought into view, and no hide timer starts.
  if (!OnHealthChangedHandlerActive) {
    ArrangeHeartbreaks(hearts);
    UpdateHeartbreaksVisibility(hearts);
    return;
  }
  SetHeartbreaksVisibility(true);
  // At zero the whole row empties at once, with no bursts.
  if (hearts == 0) {
    ArrangeHeartbreaks(0);
    UpdateHeartbreaksVisibility(0);
  } else if (hearts > VisibleHeartsCount()) {
    for (auto& h : heartbreaks_)
      if (h) h->StopAnim();
    ArrangeHeartbreaks(hearts);
    UpdateHeartbreaksVisibility(hearts);
  } else {
    // Each heart lost breaks: the first whole one of the list, which then moves to the end.
    for (int lost = VisibleHeartsCount() - hearts; lost > 0; --lost) {
      // With A, B, C whole and one lost, A breaks and the list becomes B, C, A. The whole hearts
      // stay in front, as the index test in UpdateHeartbreaksVisibility expects.
      auto it = std::find_if(heartbreaks_.begin(), heartbreaks_.end(),
                             [](const Ref<HeartbreakUI>& h) { return h && h->IsVisible(); });
      if (it == heartbreaks_.end()) break;
      // Copied first, because erase invalidates the iterator.
      Ref<HeartbreakUI> broken = *it;
      broken->PlayHeartbreak();
      heartbreaks_.erase(it);
      heartbreaks_.push_back(broken);
    }
  }
  // A further change restarts the wait: hits at 0 s and 1 s hide the row at 2.3 s.
  if (hide_) hide_.Stop();
  hide_ = StartRoutine(HideAfterDelay());
}

Routine HeartsUI::HideAfterDelay() {
  co_await WaitSeconds{HideDelay};
  SetHeartbreaksVisibility(false);
  // After a loss the gaps are closed only here, once the row is hidden, so the hearts don't jump
  // in view.
  if (IHero* hero = hero_.get()) ArrangeHeartbreaks(HeartsFor(hero->Health()));
}

}  // namespace kf
