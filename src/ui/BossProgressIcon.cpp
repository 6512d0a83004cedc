/*
 * Show turns the chosen look into on and off states for the whole set of parts, switching each one
 * every time, so an icon can go from any look to any other without remnants of the last. Parts
 * left unassigned are skipped.
 */
#include "ui/BossProgressIcon.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(BossProgressIcon);

void BossProgressIcon::Describe(FieldVisitor& f) {
  f("BossImage", BossImage);
  f("DeadBossImage", DeadBossImage);
  f("CirclePrevBossImage", CirclePrevBossImage);
  f("CircleCurrBossImage", CircleCurrBossImage);
  f("CircleNextBossImage", CircleNextBossImage);
  f("KilledImage", KilledImage);
  f("StageProgressPanel", StageProgressPanel);
  f("StageProgressText", StageProgressText);
}

namespace {
void SetOn(const Ref<Image>& image, bool on) {
  if (image) image->gameObject().SetActive(on);
}
}  // namespace

void BossProgressIcon::Show(Look look, int stage) {
  look_ = look;
  const bool beaten = look == Look::Beaten, current = look == Look::Current;
  // The stage count of every level reads out of 7, whatever the level holds.
  if (StageProgressText) StageProgressText->SetText(std::to_string(stage) + "/7");
  // The count is written for every look, but its panel is visible only for Current; stage 3 reads
  // "3/7".
  if (StageProgressPanel) StageProgressPanel->SetActive(current);
  SetOn(KilledImage, beaten);
  SetOn(DeadBossImage, beaten);
  SetOn(CirclePrevBossImage, beaten);
  SetOn(BossImage, current);
  SetOn(CircleCurrBossImage, current);
  // Coming lights this ring alone, with neither portrait.
  SetOn(CircleNextBossImage, look == Look::Coming);
}

}  // namespace kf
