/*
 * Runs one test advertisement on screen: Begin starts a countdown, Update runs it down, and the
 * buttons lead to Close and Click, with the outcomes passed to the AdViewHost. done_ means the
 * countdown ended, closed_ that the view is finished. After a Begin the host hears at most one of
 * AdViewClosed and AdViewLost.
 */
#include "platform/services/AdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(AdView);

void AdView::Describe(FieldVisitor& f) {
  f("kindText", kindText);
  f("countdownText", countdownText);
  f("countdownBadge", countdownBadge);
  f("rewardNote", rewardNote);
  f("progressFill", progressFill);
  f("closeButton", closeButton);
  f("learnMoreButton", learnMoreButton);
}

void AdView::Awake() {
  if (closeButton) closeButton->onClick.Add(this, &AdView::Close);
  if (learnMoreButton) learnMoreButton->onClick.Add(this, &AdView::Click);
}

void AdView::OnDestroy() {
  if (closeButton) closeButton->onClick.RemoveReceiver(this);
  if (learnMoreButton) learnMoreButton->onClick.RemoveReceiver(this);
  if (host_ && !closed_) {
    AdViewHost* host = host_;
    host_ = nullptr;
    host->AdViewLost(*this);
  }
}

void AdView::Begin(AdViewHost* host, AdType type, float seconds) {
  host_ = host;
  type_ = type;
  duration_ = std::max(seconds, 0.0f);
  remaining_ = duration_;
  done_ = false;
  closed_ = false;
  // Finished here because Update would also report it, but only a frame later.
  if (duration_ <= 0) {
    done_ = true;
    if (host_) host_->AdViewCountdownDone(*this);
  }
  Refresh();
}

// A rewarded video can be closed early; other kinds must run out their countdown.
bool AdView::closable() const { return !closed_ && (type_ == AdType::RewardedVideo || done_); }

void AdView::Update() {
  if (done_ || closed_) return;
  // Real time: a rewarded video plays while the game's own time stands still.
  remaining_ -= Time::unscaledDeltaTime();
  if (remaining_ <= 0) {
    remaining_ = 0;
    done_ = true;
    // done_ is already set, so the host sees closable() as true. The view must survive this call,
    // since Refresh still uses it.
    if (host_) host_->AdViewCountdownDone(*this);
  }
  Refresh();
}

void AdView::Close() {
  if (!closable()) return;
  closed_ = true;
  if (host_) {
    AdViewHost* host = host_;
    // Dropped before the call, and no member is touched after it.
    host_ = nullptr;
    host->AdViewClosed(*this);
  }
}

void AdView::Click() {
  if (!closed_ && host_) host_->AdViewClicked(*this);
}

void AdView::Refresh() {
  const bool rewarded = type_ == AdType::RewardedVideo;
  // Rounded up, so 4.2 shows 5 and 0 appears only at the end.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (kindText) kindText->text = rewarded ? "TEST AD \xC2\xB7 REWARDED VIDEO" : "TEST AD";
  if (countdownText) countdownText->text = std::to_string(seconds);
  if (countdownBadge) countdownBadge->SetActive(!done_);
  if (rewardNote) {
    if (!rewarded) rewardNote->text = done_ ? "You can close this ad now" : "You can close this ad in " + std::to_string(seconds) + " s";
    else rewardNote->text = done_ ? "Reward earned! Close the video to collect it" : "Reward in " + std::to_string(seconds) + " s";
  }
  // With 2.5 of 10 seconds left the bar is at 0.75; a zero duration counts as full, avoiding 0 /
  // 0.
  if (progressFill) progressFill->SetFillAmount(duration_ > 0 ? 1.0f - remaining_ / duration_ : 1.0f);
  if (closeButton) closeButton->gameObject().SetActive(closable());
}

}  // namespace kf
