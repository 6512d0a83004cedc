/*
 * Fades by writing the image's fill amount: Blackout runs it from 0 to 1, Clarification from 1 to
 * 0. Each sets its own flag and clears the other, and Update follows the stopwatch until the fade
 * ends. Init starts fully filled and ties Clarification to the run's level load event.
 */
#include "player/BlackoutCamera.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Image.h"
#include "core/ILevelRun.h"

namespace kf {

KF_REGISTER_COMPONENT(BlackoutCamera);

void BlackoutCamera::Describe(FieldVisitor& f) { f("image", image); }

void BlackoutCamera::SetFill(float f) {
  if (image) image->fillAmount = f;
}

float BlackoutCamera::fill() const { return image ? image->fillAmount : 0.0f; }

void BlackoutCamera::Init() {
  timer = Stopwatch();
  SetFill(1.0f);
  // Must precede the new run_ and loadEvent_, so that a repeated Init removes the token from the
  // event that issued it.
  Unsubscribe();
  run_ = Services().Ref<ILevelRun>();
  if (ILevelRun* run = run_.get()) {
    loadEvent_ = &run->LevelLoad();
    loadToken_ = loadEvent_->Add([this] { Clarification(); });
  }
}

void BlackoutCamera::Unsubscribe() {
  // The event belongs to the run: only touch it while the run is still there.
  if (loadToken_ && loadEvent_ && run_) loadEvent_->Remove(loadToken_);
  loadToken_ = 0;
  loadEvent_ = nullptr;
}

void BlackoutCamera::OnDestroy() { Unsubscribe(); }

void BlackoutCamera::Blackout() {
  toBlackout = true;
  toClarification = false;
  SetFill(0.0f);
  timer.Start();
}

void BlackoutCamera::Clarification() {
  toClarification = true;
  toBlackout = false;
  SetFill(1.0f);
  timer.Start();
}

void BlackoutCamera::Update() {
  if (!toBlackout && !toClarification) return;
  const double ms = static_cast<double>(timer.ElapsedMilliseconds());
  // At 125 ms a blackout has filled 0.25, while a clarification is down to 0.75.
  if (toBlackout) SetFill(static_cast<float>(std::min(1.0, ms / FadeMilliseconds)));
  if (toClarification) SetFill(static_cast<float>(std::max(0.0, 1.0 - ms / FadeMilliseconds)));
  if (ms >= FadeMilliseconds) {
    // Lands on the exact end value, and reads toBlackout before the flags are cleared below.
    SetFill(toBlackout ? 1.0f : 0.0f);
    timer.Stop();
    timer.Reset();
    toBlackout = toClarification = false;
  }
}

}  // namespace kf
